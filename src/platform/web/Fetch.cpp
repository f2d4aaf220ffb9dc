#include "platform/web/Fetch.h"

#include <emscripten/fetch.h>
#include <fmt/format.h>

#include <cstring>

namespace acre {

struct Fetch::Request {
    std::weak_ptr<Fetch*> owner;
    Done done;
    std::string method;
    std::string body;  // kept alive while the browser sends it

    static void finish(emscripten_fetch_t* fetch, bool answered) {
        std::unique_ptr<Request> request(static_cast<Request*>(fetch->userData));
        Result result;
        result.status = answered ? fetch->status : 0;
        if (fetch->data && fetch->numBytes > 0) result.body.assign(fetch->data, fetch->numBytes);
        // The browser reports a refused connection, a time-out or a blocked request with
        // status 0 and no reason it may tell the page.
        if (result.status == 0) {
            result.error = fetch->statusText[0] ? fetch->statusText : "no answer from the server";
        }
        emscripten_fetch_close(fetch);
        auto owner = request->owner.lock();
        if (!owner) return;
        Fetch& self = **owner;
        --self.running_;
        self.finished_.emplace_back(std::move(request->done), std::move(result));
    }
};

Fetch::~Fetch() = default;

void Fetch::start(const std::string& method, const std::string& url, const std::string& body,
                  double timeoutSeconds, Done done) {
    auto request = std::make_unique<Request>();
    request->owner = self_;
    request->done = std::move(done);
    request->method = method;
    request->body = body;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, request->method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(timeoutSeconds * 1000);
    if (!request->body.empty()) {
        attr.requestData = request->body.data();
        attr.requestDataSize = request->body.size();
    }
    // Both outcomes carry the status; an error status still has its body.
    attr.onsuccess = [](emscripten_fetch_t* f) { Request::finish(f, true); };
    attr.onerror = [](emscripten_fetch_t* f) { Request::finish(f, f->status != 0); };
    attr.userData = request.release();
    ++running_;
    emscripten_fetch(&attr, url.c_str());
}

void Fetch::pump() {
    // A callback may start further requests; they finish on a later turn of the browser.
    while (!finished_.empty()) {
        auto [done, result] = std::move(finished_.front());
        finished_.pop_front();
        done(result);
    }
}

}  // namespace acre
