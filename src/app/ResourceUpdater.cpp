#include "app/ResourceUpdater.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/JsonAnswer.h"
#include "app/LauncherTexts.h"
#include "app/ManifestPaths.h"
#include "framework/GameConfig.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "platform/Service.h"
#include "platform/Url.h"

namespace acre {
namespace {

constexpr double kDeferredWeight = 99;
constexpr int kMainParallel = 6;
constexpr int kDeferredParallel = 2;
// Unforced writes wait until this many calls have passed.
constexpr int kWriteEvery = 21;
// Failed attempts of one file in the main phase before the network-error alert.
constexpr int kAttemptsBeforeAlert = 5;
// The deferred phase runs unseen: a failed file is asked for again after 1 s, then after
// twice as long each time, and after this many attempts no more this run.
constexpr int kDeferredAttempts = 6;

// Digests are hexadecimal whatever the case another publisher writes them in; they are kept
// in lower case, so every comparison is one of equal texts. Nothing when `value` is no MD5.
std::optional<std::string> md5Digest(const nlohmann::json& value) {
    if (!value.is_string()) return std::nullopt;
    std::string text = value.get<std::string>();
    if (text.size() != 32) return std::nullopt;
    for (char& c : text) {
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    }
    return text;
}

// A size in bytes: a whole number, also when written as a float ("1000.0"). Floats are
// bounded where doubles still count every byte.
std::optional<int64_t> byteSize(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        uint64_t n = value.get<uint64_t>();
        if (n > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<int64_t>(n);
    }
    if (value.is_number_integer()) {
        int64_t n = value.get<int64_t>();
        if (n < 0) return std::nullopt;
        return n;
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        if (!(d >= 0 && d <= 9007199254740992.0) || std::floor(d) != d) return std::nullopt;
        return static_cast<int64_t>(d);
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<ResourceUpdater> ResourceUpdater::create(ResourceUpdaterSettings settings,
                                                         LauncherHooks hooks) {
    return std::shared_ptr<ResourceUpdater>(
        new ResourceUpdater(std::move(settings), std::move(hooks)));
}

ResourceUpdater::ResourceUpdater(ResourceUpdaterSettings settings, LauncherHooks hooks)
    : settings_(std::move(settings)),
      hooks_(std::move(hooks).completed()),
      parallelTasks_(kMainParallel) {}

std::string ResourceUpdater::formatSize(int64_t bytes) {
    if (bytes > 1048576) return fmt::format("{:.2f}M", static_cast<double>(bytes) / 1048576);
    if (bytes > 1024) return fmt::format("{:.2f}K", static_cast<double>(bytes) / 1024);
    return fmt::format("{}B", bytes);
}

std::string ResourceUpdater::manifestUrl() {
    return configString("resources") + "/" + configString("resversion") + "/md5_" +
           configString("BRANCH") + "_" + configString("LOCALETYPE") + ".zip";
}

std::optional<ResourceUpdater::Entry> ResourceUpdater::parseEntry(const std::string& path,
                                                                  const nlohmann::json& value) {
    std::string why = ManifestPaths::refusal(path);
    Entry entry;
    if (why.empty() && !value.is_object()) why = "entry is not an object";
    if (why.empty()) {
        auto field = [&](const char* key) {
            auto it = value.find(key);
            return it == value.end() ? nlohmann::json() : *it;
        };
        auto number = [&](const char* key, double& out) {
            nlohmann::json v = field(key);
            if (v.is_null()) return true;
            if (!v.is_number()) return false;
            out = v.get<double>();
            return true;
        };
        auto s = byteSize(field("s"));
        auto m = md5Digest(field("m"));
        if (!s) {
            why = "size s is not a whole number of bytes";
        } else if (!m) {
            why = "digest m is not a hexadecimal MD5";
        } else if (!number("t", entry.t) || !number("z", entry.z)) {
            why = "weight t or flag z is not a number";
        } else {
            entry.s = *s;
            entry.m = *m;
        }
        if (why.empty() && (value.contains("s64") || value.contains("m64"))) {
            auto s64 = byteSize(field("s64"));
            auto m64 = md5Digest(field("m64"));
            if (!s64 || !m64) {
                why = "s64 and m64 do not describe a file";
            } else {
                entry.s64 = *s64;
                entry.m64 = *m64;
            }
        }
    }
    if (!why.empty()) {
        Log::error("manifest entry \"{}\" refused: {}", path, why);
        return std::nullopt;
    }
    return entry;
}

template <class F>
void ResourceUpdater::later(double seconds, F call) {
    hooks_.schedule(seconds, [weak = weak_from_this(), call] {
        if (auto self = weak.lock()) call(*self);
    });
}

void ResourceUpdater::status(const std::string& text) {
    // The loading view has gone by the deferred phase.
    if (deferredPhase_) return Log::info("update: {}", text);
    hooks_.showStatus(text);
}

void ResourceUpdater::progress(double percent) {
    if (deferredPhase_) return Log::debug("update progress {:.1f}%", percent);
    hooks_.setProgress(percent);
}

void ResourceUpdater::check() {
    hooks_.reportEvent("10003");
    HttpRequest request;
    request.url = manifestUrl();
    request.unpack = true;
    Log::info("resource manifest {}", request.url);
    Service<HttpClient>::get().send(
        request,
        [weak = weak_from_this()](const HttpResponse& response) {
            if (auto self = weak.lock()) self->onManifest(response.body);
        },
        weak_from_this());
}

void ResourceUpdater::retryAlert(std::function<void(ResourceUpdater&)> retry) {
    hooks_.alert(LauncherTexts::get("NETWORK_ERROR_INFO"),
                 LauncherTexts::get("NETWORK_ERROR_TITLE"), {LauncherTexts::get("RETRY")},
                 [weak = weak_from_this(), retry = std::move(retry)](int) {
                     if (auto self = weak.lock()) self->later(1.0, retry);
                 });
}

void ResourceUpdater::onManifest(const std::optional<std::string>& body) {
    auto manifest =
        decodeJsonObject(body, "manifest " + manifestUrl(), JsonLimits::kManifest, hooks_);
    if (!manifest) return retryAlert([](ResourceUpdater& u) { u.check(); });
    remote_.clear();
    // A file left out would still have its version recorded as complete: one refused entry
    // fails the manifest as a broken one does. Every refusal is logged before the alert.
    int refused = 0;
    std::vector<std::pair<std::string, std::string>> stored;  // manifest path, storage path
    for (const auto& [sent, value] : manifest->items()) {
        auto entry = parseEntry(sent, value);
        if (!entry) {
            ++refused;
            continue;
        }
        // Every later step (src64, "res/", the branch folder, the database's rows) works on
        // the file the path names, however it is spelled.
        const std::string path = ManifestPaths::canonical(sent);
        std::string source = ManifestPaths::sourcePath(path, settings_.is64Bit);
        std::string storage = ManifestPaths::storagePath(source, configString("BRANCH"));
        if (std::string why = ManifestPaths::refusal(storage); !why.empty()) {
            Log::error("manifest entry \"{}\" refused: stored as \"{}\": {}", path, storage, why);
            ++refused;
            continue;
        }
        if (source != path && !entry->s64) {
            Log::warn(
                "manifest entry \"{}\" has no s64/m64: {} is checked only for a body "
                "within {} bytes",
                path, source, HttpClient::kMaxBodyBytes);
        }
        stored.emplace_back(sent, storage);
        remote_[path] = *entry;
    }
    // Two entries on one file would overwrite each other, both recorded as verified.
    if (auto clash = ManifestPaths::clash(stored)) {
        Log::error("manifest entries \"{}\" and \"{}\" refused: both write \"{}\"", clash->first,
                   clash->second, clash->file);
        refused += 2;
    }
    if (refused > 0) {
        Log::error("manifest {}: {} entries refused; the update does not start", manifestUrl(),
                   refused);
        remote_.clear();
        return retryAlert([](ResourceUpdater& u) { u.check(); });
    }
    readPackageManifest();
    openDatabase();

    // Largest first: the phase then ends on small files, whose digests are ready as soon as
    // their last bytes are in, and no large one starts when the others are nearly done.
    using Item = std::pair<const std::string, Entry>;
    std::vector<const Item*> now, later;
    for (const Item& item : remote_) {
        auto known = local_.find(item.first);
        if (known != local_.end() && known->second == item.second.m) continue;
        (item.second.t < kDeferredWeight ? now : later).push_back(&item);
    }
    auto queue = [](std::vector<const Item*>& items, std::deque<std::string>& list,
                    int64_t& total) {
        std::stable_sort(items.begin(), items.end(),
                         [](const Item* a, const Item* b) { return a->second.s > b->second.s; });
        list.clear();
        total = 0;
        for (const Item* item : items) {
            list.push_back(item->first);
            total += item->second.s;
        }
    };
    queue(now, list_, listTotal_);
    queue(later, deferred_, deferredTotal_);
    local_.clear();
    folders_.clear();
    Log::info("update {}: {} files ({}) now, {} files ({}) later", configString("resversion"),
              list_.size(), formatSize(listTotal_), deferred_.size(), formatSize(deferredTotal_));
    // Decided by the list, not its total, so files of 0 bytes are fetched as well.
    if (!list_.empty()) {
        hooks_.keepScreenOn();
        hooks_.reportEvent("10004");
        startDownload();
    } else {
        hooks_.reportEvent("10006");
        hooks_.startGame();
    }
}

void ResourceUpdater::readPackageManifest() {
    local_.clear();
    if (settings_.packageManifestPath.empty()) return;
    auto package = PropertyList::readFile(settings_.packageManifestPath);
    if (!package) return;
    if (!package->is_object()) {
        Log::error("{} is not a dictionary; taken as empty", settings_.packageManifestPath);
        return;
    }
    for (const auto& [path, entry] : package->items()) {
        auto m = entry.is_object() ? entry.find("m") : entry.end();
        if (entry.is_object() && m != entry.end() && m->is_string())
            local_[path] = md5Digest(*m).value_or(m->get<std::string>());
    }
}

void ResourceUpdater::openDatabase() {
    const std::string& folder = settings_.downloadFolder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) Log::error("con`t createDirectory {}: {}", folder, ec.message());
    // A check run again starts from what the file holds now.
    insert_.finalize();
    db_.close();
    bool fresh = !std::filesystem::exists(folder + "/md5all.db", ec);
    if (!db_.open(folder + "/md5all.db")) {
        Log::error("md5all.db in {}: {}; downloads are not recorded", folder, db_.errorMessage());
        return;
    }
    // The folder is our own path, but it still goes in quoted: PRAGMA takes no parameters.
    if (!db_.exec("PRAGMA temp_store_directory = " + SqlDatabase::quoted(folder) + "; ")) {
        Log::warn("md5all.db temp_store_directory: {}", db_.errorMessage());
    }
    // Commits go to the write-ahead log without a sync each (the sync per commit was most of
    // an update's cost per file), and the log stays at close (folding it in syncs again): a
    // killed process still keeps every commit, and a power cut can lose only the last ones,
    // whose files are then fetched again. A new file holds nothing a power cut could take, so
    // its switch to the log goes without the syncs of a rollback journal.
    if (!db_.exec(fresh ? "PRAGMA synchronous=OFF; PRAGMA journal_mode=WAL; "
                          "PRAGMA synchronous=NORMAL;"
                        : "PRAGMA synchronous=NORMAL; PRAGMA journal_mode=WAL;")) {
        Log::warn("md5all.db journal: {}", db_.errorMessage());
    }
    db_.keepLogOnClose();
    if (!db_.exec("create table if not exists updatefile(filename text primary key not null "
                  "unique, s int not null, m text not null);")) {
        Log::error("md5all.db create table: {}", db_.errorMessage());
    }
    insert_ = db_.prepare("replace into updatefile values(?,?,?);");
    if (!insert_.valid()) {
        Log::error("md5all.db insert: {}; nothing is recorded this run", db_.errorMessage());
    }
    bool read = db_.forEachRow("select * from updatefile;", [&](const SqlStatement& row) {
        std::string path = row.columnText(0);
        std::string m = row.columnText(2);
        auto it = remote_.find(path);
        if (it != remote_.end() && it->second.m == m) {
            remote_.erase(it);
        } else {
            local_[path] = m;
        }
    });
    if (!read) Log::error("md5all.db select: {}", db_.errorMessage());
}

void ResourceUpdater::startDownload() {
    finishedTotal_ = 0;
    failures_.clear();
    replaced_.clear();
    phaseFiles_ = static_cast<int>(list_.size());
    phaseStart_ = now();
    status(LauncherTexts::format("START_LOADING", {formatSize(0), formatSize(listTotal_)}));
    if (!downloader_) {
        downloader_ = std::make_unique<FileDownloader>(parallelTasks_);
        downloader_->setDeadline(settings_.deadline);
        downloader_->setCallbacks(
            [this](const DownloadTask& task) { onSuccess(task); },
            [this](const DownloadTask& task, const std::string&) { onError(task); },
            [this](const DownloadTask& task) { onTransferred(task); });
    }
    downloader_->setMaxParallel(parallelTasks_);
    running_ = 0;
    for (int i = 0; i < parallelTasks_ && !list_.empty(); ++i) requestNext();
}

void ResourceUpdater::requestNext() {
    std::string path = std::move(list_.front());
    list_.pop_front();
    request(path);
}

void ResourceUpdater::request(const std::string& path) {
    const Entry& entry = remote_.at(path);
    std::string source = ManifestPaths::sourcePath(path, settings_.is64Bit);
    std::string storage = ManifestPaths::storagePath(source, configString("BRANCH"));
    std::filesystem::path target = std::filesystem::path(settings_.downloadFolder) / storage;
    // Many files share a folder: it is made (or found) once a check.
    if (folders_.insert(target.parent_path().string()).second) {
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
        if (ec) Log::error("con`t createDirectory {}", target.parent_path().string());
    }
    ++running_;
    DownloadTask task;
    task.identifier = path;
    task.url = configString("resources") + "/" + configString("resversion") + "/" +
               Url::encodePath(source);
    task.storagePath = target.string();
    task.unpack = entry.z > 0;
    if (source == path) {
        task.size = entry.s;
        task.md5 = entry.m;
    } else if (entry.s64) {
        task.size = *entry.s64;
        task.md5 = entry.m64;
    } else {
        // s and m describe the src/ file, not its twin: nothing is known of this one.
        task.size = std::nullopt;
    }
    downloader_->createDownloadTask(std::move(task));
}

void ResourceUpdater::onTransferred(const DownloadTask& task) {
    if (list_.empty()) return;
    replaced_.insert(task.identifier);
    requestNext();
}

void ResourceUpdater::onSuccess(const DownloadTask& task) {
    --running_;
    bool replaced = replaced_.erase(task.identifier) > 0;
    auto it = remote_.find(task.identifier);
    if (it != remote_.end()) {
        pending_[task.identifier] = it->second;
        finishedTotal_ += it->second.s;
        status(LauncherTexts::format("START_LOADING",
                                     {formatSize(finishedTotal_), formatSize(listTotal_)}));
    }
    progress(listTotal_ > 0 ? static_cast<double>(finishedTotal_) / listTotal_ * 100 : 100.0);
    if (!list_.empty()) {
        writePending(false);
        if (!replaced) requestNext();
    } else if (running_ < 1) {
        endPhase();
    }
}

void ResourceUpdater::onError(const DownloadTask& task) {
    replaced_.erase(task.identifier);
    // The retry makes its folder again, in case it is what went missing.
    folders_.clear();
    const int failed = ++failures_[task.identifier];
    if (deferredPhase_) {
        // Under the game nobody waits for it: each retry comes later, and a file that keeps
        // failing is left for the next start, which asks for the version again.
        if (failed >= kDeferredAttempts) {
            Log::warn("update: {} failed {} times; not asked for again this run", task.identifier,
                      failed);
            givenUp_.push_back(task.identifier);
            if (--running_ < 1 && list_.empty()) endPhase();
            return;
        }
        later(std::ldexp(1.0, failed - 1), [path = task.identifier](ResourceUpdater& self) {
            --self.running_;
            self.request(path);
        });
        return;
    }
    // The player watches the main phase: a file that keeps failing is shown to them.
    if (failed >= kAttemptsBeforeAlert) {
        stalled_.push_back(task.identifier);
        if (stalled_.size() == 1) {
            // What is verified is kept whatever the player does at the alert.
            writePending(true);
            retryAlert([](ResourceUpdater& self) { self.retryStalled(); });
        }
        return;
    }
    later(1.0, [path = task.identifier](ResourceUpdater& self) {
        --self.running_;
        self.request(path);
    });
}

void ResourceUpdater::retryStalled() {
    for (const std::string& path : std::exchange(stalled_, {})) {
        failures_.erase(path);
        --running_;
        request(path);
    }
}

void ResourceUpdater::endPhase() {
    writePending(true);
    bool deferredPhase = deferredPhase_;
    if (!deferredPhase && deferred_.empty()) {
        insert_.finalize();
        db_.close();
    }
    double seconds = now() - phaseStart_;
    Log::info("download phase {}: {} files, {} bytes, {:.2f} s",
              deferredPhase ? "deferred" : "main", phaseFiles_, finishedTotal_, seconds);
    if (deferredPhase && !givenUp_.empty()) {
        // The version is not complete: it is not recorded, so the next start fetches the rest.
        Log::warn(
            "download phase deferred: {} of {} files missing; resource version {} is "
            "not recorded this run",
            givenUp_.size(), phaseFiles_, configString("resversion"));
        deferredPhase_ = false;
        return;
    }
    status(LauncherTexts::get("LOADED"));
    hooks_.reportEvent("10005");
    if (deferredPhase) {
        deferredPhase_ = false;
        std::string version = configString("resversion");
        later(1.0 / 60, [version](ResourceUpdater& self) { self.hooks_.saveResVersion(version); });
    } else {
        later(1.0 / 60, [](ResourceUpdater& self) { self.hooks_.startGame(); });
    }
}

void ResourceUpdater::startDeferred() {
    if (deferred_.empty()) return;
    list_ = std::move(deferred_);
    deferred_.clear();
    listTotal_ = deferredTotal_;
    deferredTotal_ = 0;
    parallelTasks_ = kDeferredParallel;
    deferredPhase_ = true;
    startDownload();
}

void ResourceUpdater::setAside(const std::string& storage) {
    namespace fs = std::filesystem;
    const fs::path target = fs::path(settings_.downloadFolder) / storage;
    const std::tm tm = localTime(now());
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string aside = target.string() + ".broken-" + stamp;
    std::error_code ec;
    fs::rename(target, aside, ec);
    if (ec) Log::error("update: cannot move {} aside: {}", target.string(), ec.message());
    SqlDatabase db;
    if (!db.open(settings_.downloadFolder + "/md5all.db")) {
        Log::error("md5all.db in {}: {}", settings_.downloadFolder, db.errorMessage());
        return;
    }
    std::vector<std::string> rows;
    db.forEachRow("select filename from updatefile;", [&](const SqlStatement& row) {
        const std::string path = row.columnText(0);
        const std::string stored = ManifestPaths::storagePath(
            ManifestPaths::sourcePath(path, settings_.is64Bit), configString("BRANCH"));
        if (stored == storage || stored.rfind(storage + "/", 0) == 0) rows.push_back(path);
    });
    SqlStatement remove = db.prepare("delete from updatefile where filename = ?;");
    for (const std::string& path : rows) {
        if (!remove.bind(1, path) || remove.step() != SqlStatement::Step::Done)
            Log::error("md5all.db delete of {}: {}", path, db.errorMessage());
        remove.reset();
    }
    Log::warn("update: the download {} is moved aside as {}; {} rows removed", storage, aside,
              rows.size());
}

bool ResourceUpdater::deferredPending() const {
    return !deferred_.empty() || deferredPhase_ || !givenUp_.empty();
}

bool ResourceUpdater::transfersInFlight() const {
    return downloader_ && downloader_->activeTasks() > 0;
}

void ResourceUpdater::pump(double budgetSeconds) {
    if (downloader_) downloader_->pump(budgetSeconds);
}

void ResourceUpdater::writePending(bool force) {
    if (!force && writeCount_ < kWriteEvery) {
        ++writeCount_;
        return;
    }
    if (!db_.isOpen() || !insert_.valid()) return;
    db_.exec("begin");
    for (auto it = pending_.begin(); it != pending_.end();) {
        bool bound = insert_.bind(1, it->first) && insert_.bind(2, it->second.s) &&
                     insert_.bind(3, it->second.m);
        bool stored = bound && insert_.step() == SqlStatement::Step::Done;
        insert_.reset();
        if (!stored) {
            Log::error("md5all.db write of {}: {}", it->first, db_.errorMessage());
            break;
        }
        it = pending_.erase(it);
    }
    db_.exec("commit");
    writeCount_ = 0;
}

}  // namespace acre
