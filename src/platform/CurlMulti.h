// One libcurl multi handle driven from the frame loop: transfers are added with a completion
// callback, and pump() moves them on within a bounded slice of time. The HTTP client and the
// file downloader each keep one; nothing here blocks longer than the slice it was given.
#pragma once

#include <curl/curl.h>

#include <functional>
#include <string>
#include <unordered_map>

namespace acre {

class CurlMulti {
  public:
    // Called once per transfer, from pump(), with curl's result; the easy handle is cleaned up
    // right after.
    using Done = std::function<void(CURL* easy, CURLcode result)>;

    CurlMulti();
    ~CurlMulti();
    CurlMulti(const CurlMulti&) = delete;
    CurlMulti& operator=(const CurlMulti&) = delete;

    // A new easy handle for `url` with the options every transfer of the game shares: http,
    // https and file only, redirects only to http and https, certificates checked.
    static CURL* makeEasy(const std::string& url);
    // The HTTP status of a finished transfer: 0 when it failed; a file read that worked
    // counts as 200, since files have no status of their own.
    static long statusOf(CURL* easy, CURLcode result);

    // Takes ownership of `easy` and starts it on the next round.
    void add(CURL* easy, Done done);
    size_t running() const { return transfers_.size(); }

    // Work of the owner that finishes off the game thread (digests): `handOut` hands out what
    // is ready and says whether it did; `pending` says whether more is to come (while it
    // does, pump() looks again every 2 ms at the latest).
    struct Extra {
        std::function<bool()> handOut;
        std::function<bool()> pending;
    };

    // Runs rounds of transfer work and hands out finished transfers; while time is left of
    // `budgetSeconds` and work is under way, waits for socket activity (or wakeup()) and goes
    // on. With a budget of 0 it does one round. Transfers started by completion callbacks
    // begin at once.
    void pump(double budgetSeconds, const Extra* extra = nullptr);
    // Ends a wait of pump() early; may be called from any thread.
    void wakeup() { curl_multi_wakeup(multi_); }

  private:
    bool drainFinished();
    void perform();

    CURLM* multi_;  // owned: made by the constructor, cleaned up by the destructor
    std::unordered_map<CURL*, Done> transfers_;
    bool addedSincePerform_ = false;
};

}  // namespace acre
