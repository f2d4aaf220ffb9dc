// Asynchronous HTTP requests of the game (the launcher's configuration and manifest, the HTTP
// helper). Answers arrive from pump(), which the frame loop calls; a request never blocks the
// game thread. Reached through Service<HttpClient>, so tests can install their own.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace acre {

struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;             // http://, https:// or file://
    std::string body;            // sent as the request body when not empty
    bool unpack = false;         // the body is a zip holding one entry; hand out that entry
    double timeoutSeconds = 30;
};

struct HttpResponse {
    long status = 0;                  // 0 when no answer came (network failure, time-out)
    std::optional<std::string> body;  // set only when the request succeeded
    std::string error;                // why it failed, for the log
    bool ok() const { return body.has_value(); }
};

class HttpClient {
  public:
    using Callback = std::function<void(const HttpResponse&)>;

    // Bodies larger than this (packed or unpacked) fail the request instead of filling memory.
    static constexpr size_t kMaxBodyBytes = 64u << 20;

    virtual ~HttpClient() = default;
    // Starts `request`. `callback` is called exactly once, from pump(): with the body when the
    // status lies from 200 to 206 (and, when asked, the body unpacked), otherwise without. When
    // `owner` was given and has gone by then, nothing is called.
    virtual void send(HttpRequest request, Callback callback,
                      std::weak_ptr<const void> owner = {}) = 0;
    // Moves requests on for at most `budgetSeconds` and hands out the answers that arrived.
    virtual void pump(double budgetSeconds) = 0;
    // Requests started and not yet answered.
    virtual size_t pending() const = 0;

    static std::unique_ptr<HttpClient> makeDefault();
};

}  // namespace acre
