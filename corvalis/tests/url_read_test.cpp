/*
 * Checks vcReadUrlContent against a real HTTP server on the loopback address. Each OneShotServer
 * binds a free port, accepts one connection on a background thread, keeps the first chunk of the
 * request and sends back its fixed reply. The thread stores the request before it sends the reply,
 * so once a read has returned, request() already holds what the client sent. The tests check the
 * returned length, the terminated buffer, the cap of size less ten, and -1 for an error status, an
 * empty reply, a file URL, a port with no server and a zero size.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "corvalis2013.h"
#include "fixtures.h"

namespace {

// Answers one request on a loopback port with a fixed response and keeps the request it saw.
class OneShotServer {
 public:
  explicit OneShotServer(std::string response) : response_(std::move(response)) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // addr was zero-initialised, so the port is 0 and the kernel picks a free one; getsockname
    // below reads back the port it chose.
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    listen(fd_, 1);
    thread_ = std::thread([this] {
      // Blocks until a client connects. If none ever does, the destructor's shutdown makes accept
      // fail, and the thread returns without replying.
      int c = accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      char buf[4096];
      // A single recv of at most 4096 bytes, so a request that is longer or arrives in pieces is
      // kept only in part.
      ssize_t n = recv(c, buf, sizeof buf, 0);
      if (n > 0) request_.assign(buf, static_cast<size_t>(n));
      // MSG_NOSIGNAL keeps a client that has already closed from raising SIGPIPE, which would end
      // the whole test process.
      send(c, response_.data(), response_.size(), MSG_NOSIGNAL);
      close(c);
    });
  }
  ~OneShotServer() {
    // Shutting down the listening socket first wakes a thread still waiting in accept, so join
    // cannot hang when no request came.
    shutdown(fd_, SHUT_RDWR);
    thread_.join();
    close(fd_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/test.htm"; }
  const std::string& request() const { return request_; }

 private:
  std::string response_;
  int fd_ = -1;
  int port_ = 0;
  std::string request_;
  std::thread thread_;
};

// Builds an HTTP/1.0 reply whose Content-Length matches the body; "<html>marker</html>" gives a
// length of 19.
std::string ok(const std::string& body) {
  return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace

TEST(ReadUrl, ReadsThePageAsLumidanWithoutCaches) {
  std::string body;
  {
    OneShotServer server(ok("<html>marker</html>"));
    char buf[100];
    // Filling with 'x' shows where the terminator lands and that nothing is written beyond it.
    std::memset(buf, 'x', sizeof buf);
    int n = vcReadUrlContent(server.url().c_str(), buf, sizeof buf);
    EXPECT_EQ(n, 19);
    EXPECT_STREQ(buf, "<html>marker</html>");
    body = server.request();
  }
  EXPECT_NE(body.find("User-Agent: lumidan"), std::string::npos);
  EXPECT_NE(body.find("no-cache"), std::string::npos);
}

TEST(ReadUrl, ReadsAtMostSizeLessTen) {
  OneShotServer server(ok(std::string(500, 'p')));
  char buf[64];
  std::memset(buf, 'x', sizeof buf);
  // With a size of 40 at most 30 bytes are read: buf[30] holds the terminator, which is why the
  // string is 30 letters, and buf[31] keeps its 'x'.
  EXPECT_EQ(vcReadUrlContent(server.url().c_str(), buf, 40), 30);
  EXPECT_EQ(std::string(buf), std::string(30, 'p'));
  EXPECT_EQ(buf[31], 'x');
}

TEST(ReadUrl, FailuresGiveMinusOne) {
  char buf[64];
  {
    // A 404 status gives -1 even though the reply carries a body.
    OneShotServer server("HTTP/1.0 404 Not Found\r\nContent-Length: 3\r\n\r\nno!");
    EXPECT_EQ(vcReadUrlContent(server.url().c_str(), buf, sizeof buf), -1);
  }
  {
    // The server sends zero bytes and closes the connection.
    OneShotServer closed("");
    std::string url = closed.url();
    // The port exists but the server answers nothing: an empty reply is a failure.
    EXPECT_EQ(vcReadUrlContent(url.c_str(), buf, sizeof buf), -1);
  }
  corvalis::testing::TempDir dir;
  corvalis::testing::writeBytes(dir.file("local.htm"), "secret");
  // A file URL is refused even though the file exists.
  EXPECT_EQ(vcReadUrlContent(("file://" + dir.file("local.htm")).c_str(), buf, sizeof buf), -1);
  EXPECT_EQ(vcReadUrlContent("http://127.0.0.1:1/", buf, sizeof buf), -1);
  // The size of zero also gives -1.
  EXPECT_EQ(vcReadUrlContent("http://127.0.0.1:1/", buf, 0), -1);
}
