// Reading a web page into a caller's buffer. Time-outs are short so that a dead network
// can never hold up the program's start.
#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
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

// The web library is loaded at the first read of an address, not with this library: most
// starts read none, and it brings a dozen libraries of its own (TLS, directory, compression)
// whose loading the program's start would wait for. Null when it cannot be loaded.
struct CurlApi {
  decltype(&curl_global_init) globalInit;
  decltype(&curl_easy_init) easyInit;
  decltype(&curl_easy_setopt) setopt;
  decltype(&curl_easy_perform) perform;
  decltype(&curl_easy_getinfo) getinfo;
  decltype(&curl_easy_cleanup) cleanup;
  decltype(&curl_slist_append) slistAppend;
  decltype(&curl_slist_free_all) slistFreeAll;
};

template <typename F>
bool bind(void* lib, const char* name, F* f) {
  *f = reinterpret_cast<F>(dlsym(lib, name));
  return *f != nullptr;
}

const CurlApi* curlApi() {
  static const CurlApi* api = []() -> const CurlApi* {
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) return nullptr;
    static CurlApi c{};
    if (!bind(lib, "curl_global_init", &c.globalInit) || !bind(lib, "curl_easy_init", &c.easyInit) ||
        !bind(lib, "curl_easy_setopt", &c.setopt) || !bind(lib, "curl_easy_perform", &c.perform) ||
        !bind(lib, "curl_easy_getinfo", &c.getinfo) || !bind(lib, "curl_easy_cleanup", &c.cleanup) ||
        !bind(lib, "curl_slist_append", &c.slistAppend) || !bind(lib, "curl_slist_free_all", &c.slistFreeAll))
      return nullptr;
    if (c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
    return &c;
  }();
  return api;
}

}  // namespace

extern "C" int vcReadUrlContent(const char* url, char* buf, int size) {
  if (url == nullptr || buf == nullptr || size <= 0) return -1;
  auto address = pellacor::gbkToUtf8(url);
  if (!address) return -1;
  const CurlApi* api = curlApi();
  if (api == nullptr) return -1;

  CURL* curl = api->easyInit();
  if (curl == nullptr) return -1;
  Sink sink{buf, size > 10 ? static_cast<size_t>(size - 10) : 0, 0};
  curl_slist* headers = nullptr;
  headers = api->slistAppend(headers, "Cache-Control: no-cache");
  headers = api->slistAppend(headers, "Pragma: no-cache");
  api->setopt(curl, CURLOPT_URL, address->c_str());
  // Only web addresses: a file or other scheme in the address must not read local data.
  api->setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  api->setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  api->setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  api->setopt(curl, CURLOPT_MAXREDIRS, 5L);
  api->setopt(curl, CURLOPT_USERAGENT, "lumidan");
  api->setopt(curl, CURLOPT_PROXY, "");
  api->setopt(curl, CURLOPT_NOPROXY, "*");
  api->setopt(curl, CURLOPT_HTTPHEADER, headers);
  api->setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
  api->setopt(curl, CURLOPT_FORBID_REUSE, 1L);
  api->setopt(curl, CURLOPT_NOSIGNAL, 1L);
  api->setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
  api->setopt(curl, CURLOPT_TIMEOUT_MS, kTotalTimeoutMs);
  api->setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  api->setopt(curl, CURLOPT_WRITEDATA, &sink);

  CURLcode rc = api->perform(curl);
  long status = 0;
  api->getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  api->slistFreeAll(headers);
  api->cleanup(curl);

  bool full = sink.used == sink.limit && rc == CURLE_WRITE_ERROR;
  if ((rc != CURLE_OK && !full) || status >= 400) {
    buf[0] = '\0';
    return -1;
  }
  buf[sink.used] = '\0';
  return static_cast<int>(sink.used);
}
