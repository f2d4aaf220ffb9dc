/*
 * Drives many curl transfers from the calling thread within a time budget. add() takes a prepared
 * handle and its callback, and pump() alternates between moving data and handing out finished
 * transfers. Between add() and completion the transfer map records what is under way, and this
 * class frees the handles in it.
 */
#include "platform/CurlMulti.h"

#include <strings.h>
#include <chrono>

#include <cstring>
#include <mutex>
#include <vector>

namespace acre {
namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CurlMulti::CurlMulti() {
    initCurlOnce();
    multi_ = curl_multi_init();
}

CurlMulti::~CurlMulti() {
    // Handles are detached and freed before the multi handle goes. The callbacks of unfinished
    // transfers are dropped without being called.
    for (auto& [easy, done] : transfers_) {
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
    }
    curl_multi_cleanup(multi_);
}

// The caller owns the returned handle until it passes it to add().
CURL* CurlMulti::makeEasy(const std::string& url) {
    initCurlOnce();
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server must not be able to send the client to a local file.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for its timeouts, which is unsuitable in a threaded process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    return easy;
}

long CurlMulti::statusOf(CURL* easy, CURLcode result) {
    if (result != CURLE_OK) return 0;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    const char* scheme = nullptr;
    curl_easy_getinfo(easy, CURLINFO_SCHEME, &scheme);
    // A file transfer has no response code, so a successful one is reported as 200 to pass the
    // same checks as HTTP.
    if (status == 0 && scheme && strcasecmp(scheme, "file") == 0) return 200;
    return status;
}

void CurlMulti::add(CURL* easy, Done done) {
    transfers_.emplace(easy, std::move(done));
    curl_multi_add_handle(multi_, easy);
    addedSincePerform_ = true;
}

void CurlMulti::perform() {
    int still = 0;
    addedSincePerform_ = false;
    curl_multi_perform(multi_, &still);
}

bool CurlMulti::drainFinished() {
    // Results are copied out first, because a message is no longer valid once its handle is
    // removed, and callbacks may add transfers.
    std::vector<std::pair<CURL*, CURLcode>> finished;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg == CURLMSG_DONE) finished.emplace_back(msg->easy_handle, msg->data.result);
    }
    for (auto [easy, result] : finished) {
        auto it = transfers_.find(easy);
        Done done = std::move(it->second);
        // Erased before the callback runs, so the callback sees this transfer as no longer running
        // and can add new ones freely.
        transfers_.erase(it);
        curl_multi_remove_handle(multi_, easy);
        // The handle is freed only after the callback, which may still query it for the status.
        done(easy, result);
        curl_easy_cleanup(easy);
    }
    return !finished.empty();
}

void CurlMulti::pump(double budgetSeconds, const Extra* extra) {
    // A slice of the frame, measured on the steady clock: it bounds work, it is not game time.
    using Steady = std::chrono::steady_clock;
    const auto deadline = Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                              std::chrono::duration<double>(budgetSeconds));
    auto underWay = [&] { return !transfers_.empty() || (extra && extra->pending()); };
    while (underWay()) {
        perform();
        bool handedOut = drainFinished();
        if (extra && extra->handOut()) handedOut = true;
        // Whole milliseconds are counted, so 0.4 ms left ends the loop. A budget of 0 still gives
        // one round of work.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now());
        if (!underWay() || left.count() <= 0) break;
        // Waits for network activity or the end of the budget. After results were handed out the
        // wait is skipped, so that follow-up transfers start at once.
        if (!handedOut)
            curl_multi_poll(multi_, nullptr, 0, static_cast<int>(left.count()), nullptr);
    }
    // Transfers that completion callbacks asked for start connecting now, not a frame later.
    if (addedSincePerform_) perform();
}

}  // namespace acre
