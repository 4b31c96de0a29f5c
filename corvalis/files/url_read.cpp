// Reading a web page into a caller's buffer. Time-outs are short so that a dead network
// can never hold up the program's start.
#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "corvalis2013.h"
#include "gbk.h"

namespace {

constexpr long kConnectTimeoutMs = 3000;
constexpr long kTotalTimeoutMs = 6000;

struct Sink {
  char* buf;
  size_t limit;
  size_t used;
};

size_t collect(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  size_t n = size * count;
  size_t take = std::min(n, sink->limit - sink->used);
  std::memcpy(sink->buf + sink->used, data, take);
  sink->used += take;
  // Taking less than offered stops the transfer: the rest of the page is not wanted.
  return take;
}

}  // namespace

extern "C" int vcReadUrlContent(const char* url, char* buf, int size) {
  if (url == nullptr || buf == nullptr || size <= 0) return -1;
  auto address = pellacor::gbkToUtf8(url);
  if (!address) return -1;
  static std::once_flag init;
  std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  CURL* curl = curl_easy_init();
  if (curl == nullptr) return -1;
  Sink sink{buf, size > 10 ? static_cast<size_t>(size - 10) : 0, 0};
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, "Cache-Control: no-cache");
  headers = curl_slist_append(headers, "Pragma: no-cache");
  curl_easy_setopt(curl, CURLOPT_URL, address->c_str());
  // Only web addresses: a file or other scheme in the address must not read local data.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "lumidan");
  curl_easy_setopt(curl, CURLOPT_PROXY, "");
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
  curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, kTotalTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);

  CURLcode rc = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);

  bool full = sink.used == sink.limit && rc == CURLE_WRITE_ERROR;
  if ((rc != CURLE_OK && !full) || status >= 400) {
    buf[0] = '\0';
    return -1;
  }
  buf[sink.used] = '\0';
  return static_cast<int>(sink.used);
}
