// The browser's file downloader: each body arrives whole from fetch, is unpacked and checked
// in memory and written in place atomically, so a file under its real name is always whole.
#include "platform/FileDownloader.h"

#include "platform/FileSystem.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/Md5.h"
#include "platform/Service.h"
#include "platform/ZipArchive.h"

namespace acre {

FileDownloader::FileDownloader(int maxParallel) : maxParallel_(std::max(1, maxParallel)) {}

FileDownloader::~FileDownloader() = default;

size_t FileDownloader::activeTasks() const {
    return fetch_.running() + waiting_.size();
}

void FileDownloader::pump(double) {
    startWaiting();
    fetch_.pump();
    startWaiting();
}

void FileDownloader::startWaiting() {
    for (auto it = waiting_.begin();
         it != waiting_.end() && fetch_.running() < static_cast<size_t>(maxParallel_);) {
        if (busyPaths_.count(it->storagePath)) {
            ++it;
            continue;
        }
        DownloadTask task = std::move(*it);
        it = waiting_.erase(it);
        start(std::move(task));
    }
}

void FileDownloader::start(DownloadTask task) {
    busyPaths_.insert(task.storagePath);
    const std::string url = task.url;
    const double deadline = deadline_.seconds(task);
    fetch_.start("GET", url, {}, deadline,
                 [this, task = std::move(task)](Fetch::Result& result) { finish(task, result); });
}

void FileDownloader::finish(const DownloadTask& task, Fetch::Result& result) {
    busyPaths_.erase(task.storagePath);
    std::string error;
    std::optional<std::string> bytes;
    // What a file may hold: its size, or the body cap when that is not known.
    const auto limit =
        static_cast<size_t>(task.size.value_or(static_cast<int64_t>(HttpClient::kMaxBodyBytes)));
    if (result.status == 0) {
        error = result.error;
    } else if (result.status < 200 || result.status > 206) {
        error = fmt::format("HTTP status {}", result.status);
    } else if (task.unpack) {
        bytes = ZipArchive::unpackBytes(result.body, task.url, limit);
        if (!bytes) error = "cannot unpack the download";
    } else if (result.body.size() > limit) {
        error = fmt::format("more than {} bytes", limit);
    } else {
        bytes = std::move(result.body);
    }
    // A file of unknown size has no known digest either: any body that is not empty is taken.
    if (bytes && !task.size && bytes->empty()) {
        error = "an empty body";
    } else if (bytes && task.size && static_cast<int64_t>(bytes->size()) != *task.size) {
        error = fmt::format("size {} instead of {}", bytes->size(), *task.size);
    } else if (bytes) {
        if (std::string digest = task.size ? Md5::ofBytes(*bytes) : task.md5; digest != task.md5) {
            error = fmt::format("digest {} instead of {}", digest, task.md5);
        } else if (!Service<FileSystem>::get().writeFileAtomic(task.storagePath, *bytes)) {
            error = "cannot write the file";
        }
    }
    if (!error.empty()) {
        fail(task, error);
    } else if (onSuccess_) {
        onSuccess_(task);
    }
    startWaiting();
}

void FileDownloader::fail(const DownloadTask& task, const std::string& error) {
    Log::warn("download {} from {} failed: {}", task.identifier, task.url, error);
    if (onError_) onError_(task, error);
}

}  // namespace acre
