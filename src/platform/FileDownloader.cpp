#include "platform/FileDownloader.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/Log.h"
#include "platform/Md5.h"
#include "platform/ZipArchive.h"

namespace acre {
namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

FilePtr openForWrite(const std::string& path) {
    return FilePtr(std::fopen(path.c_str(), "wb"), std::fclose);
}

void removeQuietly(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

// Streams bytes to a file while counting and hashing them; stops once more bytes came than
// the file may hold.
struct CheckedWriter {
    FilePtr file{nullptr, std::fclose};
    Md5 md5;
    int64_t bytes = 0;
    int64_t limit = 0;
    bool failed = false;

    bool write(const char* data, size_t size) {
        bytes += static_cast<int64_t>(size);
        if (bytes > limit || std::fwrite(data, 1, size, file.get()) != size) {
            failed = true;
            return false;
        }
        md5.update(data, size);
        return true;
    }
    // Closes the file; empty when it holds exactly `size` bytes with digest `digest`.
    std::string verdict(int64_t size, const std::string& digest) {
        bool closed = std::fclose(file.release()) == 0;
        if (!closed) return "cannot write the file";
        if (bytes != size) return fmt::format("size {} instead of {}", bytes, size);
        std::string actual = md5.hexDigest();
        if (actual != digest) return fmt::format("digest {} instead of {}", actual, digest);
        return {};
    }
};

}  // namespace

struct FileDownloader::Transfer {
    DownloadTask task;
    std::string partPath;
    CheckedWriter writer;
};

FileDownloader::FileDownloader(int maxParallel) : maxParallel_(std::max(1, maxParallel)) {}

FileDownloader::~FileDownloader() = default;

void FileDownloader::setMaxParallel(int maxParallel) {
    maxParallel_ = std::max(1, maxParallel);
    startWaiting();
}

void FileDownloader::setCallbacks(SuccessCallback onSuccess, ErrorCallback onError) {
    onSuccess_ = std::move(onSuccess);
    onError_ = std::move(onError);
}

void FileDownloader::createDownloadTask(DownloadTask task) {
    waiting_.push_back(std::move(task));
    startWaiting();
}

void FileDownloader::pump(double budgetSeconds) {
    startWaiting();
    multi_.pump(budgetSeconds);
    std::deque<DownloadTask> failed;
    failed.swap(cannotStart_);
    for (const DownloadTask& task : failed) {
        busyPaths_.erase(task.storagePath);
        fail(task, fmt::format("cannot create {}.part", task.storagePath));
    }
    startWaiting();
}

void FileDownloader::startWaiting() {
    for (auto it = waiting_.begin();
         it != waiting_.end() && multi_.running() < static_cast<size_t>(maxParallel_);) {
        if (busyPaths_.count(it->storagePath)) {
            ++it;
            continue;
        }
        DownloadTask task = std::move(*it);
        it = waiting_.erase(it);
        start(std::move(task));
    }
}

static size_t writeChunk(char* data, size_t size, size_t count, void* user) {
    auto* writer = static_cast<CheckedWriter*>(user);
    return writer->write(data, size * count) ? size * count : 0;
}

void FileDownloader::start(DownloadTask task) {
    auto transfer = std::make_shared<Transfer>();
    transfer->task = std::move(task);
    transfer->partPath = transfer->task.storagePath + ".part";
    transfer->writer.file = openForWrite(transfer->partPath);
    // A packed download's own size is not known; its unpacked entry is bounded instead.
    transfer->writer.limit = transfer->task.unpack ? INT64_MAX : transfer->task.size;
    busyPaths_.insert(transfer->task.storagePath);
    if (!transfer->writer.file) {
        // Handed out by the next pump, so results always arrive from pump().
        cannotStart_.push_back(std::move(transfer->task));
        return;
    }

    CURL* easy = CurlMulti::makeEasy(transfer->task.url);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeChunk);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->writer);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024);
    // An error page is not written as the file.
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    // Large files may take longer than any fixed time-out; a stalled one fails after 30 s.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, 30L);
    multi_.add(easy, [this, transfer](CURL* handle, CURLcode result) {
        finish(*transfer, handle, result);
    });
}

void FileDownloader::finish(Transfer& transfer, CURL* easy, CURLcode result) {
    const DownloadTask& task = transfer.task;
    busyPaths_.erase(task.storagePath);
    std::string error;
    long status = CurlMulti::statusOf(easy, result);
    std::string finalPath = transfer.partPath;
    if (result == CURLE_HTTP_RETURNED_ERROR) {
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        error = fmt::format("HTTP status {}", status);
    } else if (transfer.writer.failed) {
        error = transfer.writer.bytes > transfer.writer.limit
                    ? fmt::format("more than {} bytes", task.size)
                    : "cannot write the file";
    } else if (result != CURLE_OK) {
        error = curl_easy_strerror(result);
    } else if (status < 200 || status > 206) {
        error = fmt::format("HTTP status {}", status);
    } else if (!task.unpack) {
        error = transfer.writer.verdict(task.size, task.md5);
    } else if (std::fclose(transfer.writer.file.release()) != 0) {
        error = "cannot write the file";
    } else {
        CheckedWriter unpacked;
        finalPath = task.storagePath + ".unpacked";
        unpacked.file = openForWrite(finalPath);
        unpacked.limit = task.size;
        std::string zipError;
        if (!unpacked.file) {
            error = fmt::format("cannot create {}", finalPath);
        } else if (!ZipArchive::extractSingleFile(
                       transfer.partPath,
                       [&](const char* data, size_t size) { return unpacked.write(data, size); },
                       zipError)) {
            error = unpacked.failed ? fmt::format("unpacks to more than {} bytes", task.size)
                                    : zipError;
        } else {
            error = unpacked.verdict(task.size, task.md5);
        }
        removeQuietly(transfer.partPath);
    }
    std::error_code ec;
    if (error.empty()) {
        std::filesystem::rename(finalPath, task.storagePath, ec);
        if (ec) error = fmt::format("cannot move into place: {}", ec.message());
    }
    if (!error.empty()) {
        removeQuietly(finalPath);
        removeQuietly(transfer.partPath);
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
