// A real HTTP server on 127.0.0.1 with a free port for tests (tests/support/http_server.py):
// serves a folder, plus /status/<code>, /echo and /slow/<ms>/<path>; a file with a sidecar
// <file>.drip is sent a byte at a time. Started by the constructor, stopped by the destructor.
#pragma once

#include <sys/types.h>
#include <filesystem>
#include <string>
#include <vector>

namespace acre::test {

class HttpTestServer {
  public:
    // With `tls` it speaks HTTPS with a self-signed certificate made for it.
    explicit HttpTestServer(const std::filesystem::path& root, bool tls = false);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    // "http://127.0.0.1:<port>" ("https://" with TLS).
    std::string url() const;
    int port() const { return port_; }
    // One "METHOD /path" per request received so far, in order.
    std::vector<std::string> requests() const;
    void clearRequests() const;

  private:
    std::filesystem::path work_;
    pid_t pid_ = -1;
    int port_ = 0;
    bool tls_ = false;
};

}  // namespace acre::test
