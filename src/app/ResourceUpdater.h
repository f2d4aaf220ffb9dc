// The launcher's resource check and download. Fetches the manifest of the offered resource
// version, works out which files differ from the package ("md5all.txt") and from earlier
// downloads (the database "md5all.db" in the download folder), and downloads them: files
// weighing below 99 before the game starts, the rest in the background after the loading view
// has gone. Only files that arrived whole and with their digest are recorded, so an
// interrupted update resumes with what is still missing.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/LauncherHooks.h"
#include "platform/FileDownloader.h"
#include "platform/SqlDatabase.h"

namespace acre {

struct ResourceUpdaterSettings {
    std::string downloadFolder;       // writable folder + "cached_res/" + built-in version
    std::string packageManifestPath;  // "md5all.txt" as found on the search paths; "" if none
    bool is64Bit = false;
    // How long one attempt at a file may take.
    FileDownloader::Deadline deadline;
};

class ResourceUpdater : public std::enable_shared_from_this<ResourceUpdater> {
  public:
    struct Entry {
        int64_t s = 0;  // size in bytes
        std::string m;  // lower-case hexadecimal MD5
        double t = 0;   // weight: 99 and above waits for the deferred phase
        double z = 0;   // above 0: sent as a zip holding the file
        // Size and digest of the src64/ file a 64-bit device fetches for a src/ path, when
        // they differ from the src/ file's.
        std::optional<int64_t> s64;
        std::string m64;
    };

    static std::shared_ptr<ResourceUpdater> create(ResourceUpdaterSettings settings,
                                                   LauncherHooks hooks);

    // The resource check: manifest, comparison, then the main phase or the hand-over.
    void check();
    // The frame loop's turn: moves downloads on within `budgetSeconds`.
    void pump(double budgetSeconds);
    // Starts the deferred phase when files wait for it (the hide-loading callback).
    void startDeferred();
    // Moves the download at `storage` (a file, or a folder with all in it) aside as
    // "<storage>.broken-<local time>" and removes the rows of every file it held, so that the
    // next check() fetches them again, or the shipped ones are found.
    void setAside(const std::string& storage);
    // Files still wait for the deferred phase, or it runs, or it ended with files missing.
    bool deferredPending() const;
    // Transfers running or queued in the downloader (retries waiting their second excluded).
    bool transfersInFlight() const;
    // Files being fetched, waiting retries included; not those whose slot went to the next
    // file while their digest is checked.
    int runningCount() const { return running_ - static_cast<int>(replaced_.size()); }

    // Sizes on the status line: "1.00M", "1024.00K", "1024B".
    static std::string formatSize(int64_t bytes);
    // The manifest URL of the offered version.
    static std::string manifestUrl();
    // A manifest entry as it arrived; nothing (logged with `path`) when it is malformed.
    static std::optional<Entry> parseEntry(const std::string& path, const nlohmann::json& value);

  private:
    ResourceUpdater(ResourceUpdaterSettings settings, LauncherHooks hooks);
    void onManifest(const std::optional<std::string>& body);
    // The network-error alert; its button runs `retry` 1 s after the press.
    void retryAlert(std::function<void(ResourceUpdater&)> retry);
    void readPackageManifest();
    void openDatabase();
    void startDownload();
    void requestNext();
    void request(const std::string& path);
    void onTransferred(const DownloadTask& task);
    void onSuccess(const DownloadTask& task);
    void onError(const DownloadTask& task);
    void retryStalled();
    void endPhase();
    void writePending(bool force);
    void status(const std::string& text);
    void progress(double percent);
    template <class F>
    void later(double seconds, F call);

    ResourceUpdaterSettings settings_;
    LauncherHooks hooks_;
    std::map<std::string, Entry> remote_;
    // The package's and earlier downloads' digests; during downloads the finished files not
    // yet written to the database.
    std::map<std::string, std::string> local_;
    std::map<std::string, Entry> pending_;
    std::deque<std::string> list_, deferred_;
    int64_t listTotal_ = 0, deferredTotal_ = 0, finishedTotal_ = 0;
    int running_ = 0;
    int parallelTasks_;  // six in the main phase, two in the deferred one
    int writeCount_ = 0;
    // Failed attempts per file in this phase, the files that wait for the alert's retry, and
    // the deferred files not asked for again this run.
    std::map<std::string, int> failures_;
    std::vector<std::string> stalled_;
    std::vector<std::string> givenUp_;
    // Files whose slot went to the next file while their digest is computed.
    std::set<std::string> replaced_;
    // Folders of the stored files made this check.
    std::set<std::string> folders_;
    bool deferredPhase_ = false;
    // What the end-of-phase log line reports.
    int phaseFiles_ = 0;
    double phaseStart_ = 0;
    std::unique_ptr<FileDownloader> downloader_;
    SqlDatabase db_;
    SqlStatement insert_;
};

}  // namespace acre
