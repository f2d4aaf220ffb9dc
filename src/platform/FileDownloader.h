// Parallel file downloads on libcurl's multi interface, pumped from the frame loop. Each file
// streams into a temporary name while its MD5 is computed (on worker threads, which also check
// and move it, so this work overlaps the transfers; an unpacked entry here); it is moved
// into place only when its size and digest match what the task expects, so a half or corrupt
// file is never found under its real name. Packed files (a zip holding one entry) are unpacked and
// checked first. In the browser the same happens over its fetch, with the body in memory (web/).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#ifdef __EMSCRIPTEN__
#include "platform/web/Fetch.h"
#else
#include "platform/CurlMulti.h"
#include "platform/StreamHasher.h"
#endif

namespace acre {

struct DownloadTask {
    std::string identifier;   // handed back with the result
    std::string url;          // where the bytes come from
    std::string storagePath;  // where the checked file ends up; its folder must exist
    bool unpack = false;      // the download is a zip holding the file as its one entry
    // The stored file's size in bytes. Nothing: not known, and neither is the digest; then
    // any body of one byte up to HttpClient::kMaxBodyBytes is taken.
    std::optional<int64_t> size = 0;
    std::string md5;  // the stored file's digest, lower-case hexadecimal
};

class FileDownloader {
  public:
    using SuccessCallback = std::function<void(const DownloadTask&)>;
    using ErrorCallback = std::function<void(const DownloadTask&, const std::string& error)>;
    using TransferredCallback = std::function<void(const DownloadTask&)>;

    // At most `maxParallel` transfers run at once; further tasks wait in order. A download
    // whose digest is still being computed holds no slot.
    explicit FileDownloader(int maxParallel);
    ~FileDownloader();
    FileDownloader(const FileDownloader&) = delete;
    FileDownloader& operator=(const FileDownloader&) = delete;

    void setMaxParallel(int maxParallel);
    // How long one attempt may take: `graceSeconds` plus the file's size (the body cap when
    // it is not known) at `minBytesPerSecond`. A server that sends a byte now and then never
    // trips the 30 s stall time-out; at its deadline the attempt is an error.
    struct Deadline {
        double graceSeconds = 30;
        double minBytesPerSecond = 8 * 1024;
        double seconds(const DownloadTask& task) const;
    };
    void setDeadline(Deadline deadline) { deadline_ = deadline; }
    // Called from pump(), once per task. A callback may create further tasks; they start
    // within the same pump. `onTransferred` comes before the success or error of a download
    // whose bytes are all in but whose digest is still being computed: its slot is free.
    void setCallbacks(SuccessCallback onSuccess, ErrorCallback onError,
                      TransferredCallback onTransferred = {});

    void createDownloadTask(DownloadTask task);
    // Moves transfers on for at most `budgetSeconds`, hands out finished files and starts
    // waiting tasks at once.
    void pump(double budgetSeconds);
    // Tasks running or waiting.
    size_t activeTasks() const;

    struct Writer;

  private:
#ifdef __EMSCRIPTEN__
    void finish(const DownloadTask& task, Fetch::Result& result);
    Fetch fetch_;
#else
    struct Transfer;
    void finishTransfer(const std::shared_ptr<Transfer>& transfer, CURL* easy, CURLcode result);
    std::string unpack(Transfer& transfer);
    bool handOutHashed();
    // Reports a file checked and moved into place (`error` empty) or the error, removing
    // what was written.
    void settle(Transfer& transfer, const std::string& error);

    CurlMulti multi_;
    CurlMulti::Extra extra_;
    std::unique_ptr<StreamHasher> hasher_;
    // Downloads complete but for their digest.
    std::deque<std::shared_ptr<Transfer> > hashing_;
    std::deque<DownloadTask> cannotStart_;
#endif
    void startWaiting();
    void start(DownloadTask task);
    void fail(const DownloadTask& task, const std::string& error);

    int maxParallel_;
    Deadline deadline_;
    std::deque<DownloadTask> waiting_;
    // Two tasks never write the same file at once.
    std::unordered_set<std::string> busyPaths_;
    SuccessCallback onSuccess_;
    ErrorCallback onError_;
    TransferredCallback onTransferred_;
};

}  // namespace acre
