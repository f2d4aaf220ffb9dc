// Requests through the browser's fetch (emscripten_fetch, whole bodies into memory). The
// browser finishes them between frames; pump() hands the results out on the game thread, so
// the HTTP client and the downloader answer from their pump() as on the desktop.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace acre {

class Fetch {
  public:
    struct Result {
        long status = 0;    // 0 when no answer came
        std::string body;   // what the server sent, also for an error status
        std::string error;  // set when no answer came
    };
    using Done = std::function<void(Result&)>;

    Fetch() = default;
    ~Fetch();
    Fetch(const Fetch&) = delete;
    Fetch& operator=(const Fetch&) = delete;

    // `timeoutSeconds` 0 waits as long as the browser does.
    void start(const std::string& method, const std::string& url, const std::string& body,
               double timeoutSeconds, Done done);
    // Calls `done` of every request the browser has finished, in the order they finished.
    void pump();
    size_t running() const { return running_; }

    struct Request;

  private:
    friend struct Request;
    size_t running_ = 0;
    std::deque<std::pair<Done, Result>> finished_;
    // Alive while this object is: a request that ends after it went hands its result nowhere.
    std::shared_ptr<Fetch*> self_ = std::make_shared<Fetch*>(this);
};

}  // namespace acre
