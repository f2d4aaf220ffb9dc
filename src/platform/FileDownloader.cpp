#include "platform/FileDownloader.h"

#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/CurlHttpClient.h"
#include "platform/Log.h"
#include "platform/Md5.h"
#include "platform/ZipArchive.h"

namespace acre {

// Waiting for digests is measured on the steady clock: it bounds work, it is not game time.
using Steady = std::chrono::steady_clock;

namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

FilePtr openForWrite(const std::string& path) {
    FilePtr file(std::fopen(path.c_str(), "wb"), std::fclose);
    // libcurl hands over whole chunks: a stdio buffer would only split each into two writes.
    if (file) std::setvbuf(file.get(), nullptr, _IONBF, 0);
    return file;
}

void removeQuietly(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

// Digests: a plain download is hashed, checked and moved into place by the hasher's workers;
// an unpacked entry is hashed on the game thread as it is unzipped. A digest the workers have
// not finished this long after its transfer is finished on the game thread.
constexpr auto kAssistAfter = std::chrono::milliseconds(5);

}  // namespace

// Streams bytes to a file while counting and hashing them; stops once more bytes came than
// the file may hold.
struct FileDownloader::Writer {
    FilePtr file{nullptr, std::fclose};
    int64_t bytes = 0;
    int64_t limit = 0;
    bool failed = false;
    StreamHasher* hasher = nullptr;  // set: hashed by its workers
    std::shared_ptr<StreamHasher::Stream> stream;
    Md5 md5;

    bool write(const char* data, size_t size) {
        bytes += static_cast<int64_t>(size);
        if (bytes > limit || std::fwrite(data, 1, size, file.get()) != size) {
            failed = true;
            return false;
        }
        if (hasher) {
            hasher->wrote(stream, size);
        } else {
            md5.update(data, size);
        }
        return true;
    }
    // Closes the file; empty when it holds `size` bytes, or some when the size is not known
    // (the digest is checked apart).
    std::string closeAndCheckSize(std::optional<int64_t> size) {
        if (std::fclose(file.release()) != 0) return "cannot write the file";
        if (!size) return bytes > 0 ? std::string() : "an empty body";
        if (bytes != *size) return fmt::format("size {} instead of {}", bytes, *size);
        return {};
    }
};

struct FileDownloader::Transfer {
    DownloadTask task;
    std::string partPath;
    Writer writer;
    Steady::time_point closedAt;
    std::string verdict;  // of a download hashed by the workers, once its stream is ready
};

namespace {

// The bound on what a file may hold: its size, or the body cap when that is not known.
int64_t sizeLimit(const DownloadTask& task) {
    return task.size.value_or(static_cast<int64_t>(CurlHttpClient::kMaxBodyBytes));
}

// The bound on a packed download's own bytes: a single-entry archive of a file is never much
// larger than the file (deflate adds at most a few bytes a block, the headers at most their
// 16-bit-sized names and fields), so a server cannot fill the disk through one.
int64_t packedLimit(const DownloadTask& task) {
    constexpr int64_t kHeaders = 1 << 20;
    const int64_t limit = sizeLimit(task);
    return task.size ? limit + limit / 256 + kHeaders : limit;
}

// A file of unknown size has no known digest either.
std::string digestVerdict(const DownloadTask& task, const std::string& actual) {
    if (!task.size || actual == task.md5) return {};
    return fmt::format("digest {} instead of {}", actual, task.md5);
}

// Empty when the digest matches and the checked file has been moved into place from
// `partPath`; else what went wrong.
std::string checkAndPlace(const DownloadTask& task, const std::string& partPath,
                          const std::string& digest) {
    if (std::string error = digestVerdict(task, digest); !error.empty()) return error;
    std::error_code ec;
    std::filesystem::rename(partPath, task.storagePath, ec);
    return ec ? fmt::format("cannot move into place: {}", ec.message()) : std::string();
}

// The game thread receives between frames: while it draws one, a fast server fills the
// connection's receive buffer and then waits. A buffer of a few MB from the first byte (the
// default starts at 128 KB and grows only as it is read) keeps the server sending through the
// frame (100 files of 50 MB from a local server: the update ~15 % shorter, measured). The
// system caps it at its own maximum; a refusal leaves the default.
int largeReceiveBuffer(void*, curl_socket_t socket, curlsocktype purpose) {
    constexpr int kReceiveBuffer = 4 << 20;
    if (purpose == CURLSOCKTYPE_IPCXN) {
        setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &kReceiveBuffer, sizeof kReceiveBuffer);
    }
    return CURL_SOCKOPT_OK;
}

size_t writeChunk(char* data, size_t size, size_t count, void* user) {
    auto* writer = static_cast<FileDownloader::Writer*>(user);
    return writer->write(data, size * count) ? size * count : 0;
}

}  // namespace

FileDownloader::FileDownloader(int maxParallel)
    : hasher_(std::make_unique<StreamHasher>(StreamHasher::workersForThisMachine(),
                                             [this] { multi_.wakeup(); })),
      maxParallel_(std::max(1, maxParallel)) {
    extra_.handOut = [this] { return handOutHashed(); };
    extra_.pending = [this] { return !hashing_.empty(); };
}

FileDownloader::~FileDownloader() {
    // The workers stop before the transfers whose streams they hold go.
    hasher_.reset();
}

size_t FileDownloader::activeTasks() const {
    return multi_.running() + hashing_.size() + waiting_.size() + cannotStart_.size();
}

void FileDownloader::pump(double budgetSeconds) {
    startWaiting();
    multi_.pump(budgetSeconds, &extra_);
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

void FileDownloader::start(DownloadTask task) {
    auto transfer = std::make_shared<Transfer>();
    transfer->task = std::move(task);
    transfer->partPath = transfer->task.storagePath + ".part";
    transfer->writer.file = openForWrite(transfer->partPath);
    transfer->writer.limit =
        transfer->task.unpack ? packedLimit(transfer->task) : sizeLimit(transfer->task);
    busyPaths_.insert(transfer->task.storagePath);
    if (!transfer->writer.file) {
        // Handed out by the next pump, so results always arrive from pump().
        cannotStart_.push_back(std::move(transfer->task));
        return;
    }
    // Even a small file goes to the workers: handing it over costs a counter and a wake-up,
    // less than hashing it and moving it into place here. One that the workers cannot read
    // back is hashed here as it arrives.
    if (!transfer->task.unpack) {
        transfer->writer.stream = hasher_->open(transfer->partPath);
        if (transfer->writer.stream) transfer->writer.hasher = hasher_.get();
    }

    CURL* easy = CurlMulti::makeEasy(transfer->task.url);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeChunk);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->writer);
    // The receive buffer of curl's own tool: fewer reads and polls than the 16 KB default,
    // while a much larger one per transfer costs more in fresh pages than it saves.
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 100L * 1024);
    curl_easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, largeReceiveBuffer);
    // An error page is not written as the file.
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    // A stalled transfer fails after 30 s; a slow one at the deadline its size allows.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, 30L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(deadline_.seconds(transfer->task) * 1000));
    multi_.add(easy, [this, transfer](CURL* handle, CURLcode result) {
        finishTransfer(transfer, handle, result);
    });
}

void FileDownloader::finishTransfer(const std::shared_ptr<Transfer>& transfer, CURL* easy,
                                    CURLcode result) {
    const DownloadTask& task = transfer->task;
    Writer& writer = transfer->writer;
    long status = CurlMulti::statusOf(easy, result);
    std::string error;
    if (result == CURLE_HTTP_RETURNED_ERROR) {
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        error = fmt::format("HTTP status {}", status);
    } else if (writer.failed) {
        error = writer.bytes > writer.limit ? fmt::format("more than {} bytes", writer.limit)
                                            : "cannot write the file";
    } else if (result != CURLE_OK) {
        error = curl_easy_strerror(result);
    } else if (status < 200 || status > 206) {
        error = fmt::format("HTTP status {}", status);
    } else if (task.unpack) {
        return settle(*transfer, unpack(*transfer));
    } else if (error = writer.closeAndCheckSize(task.size); error.empty()) {
        if (!writer.hasher) {
            return settle(*transfer,
                          checkAndPlace(task, transfer->partPath, writer.md5.hexDigest()));
        }
        // The digest is still being computed; the worker checks the file and moves it into
        // place, and the transfer settles once the stream is ready. The transfer outlives the
        // call: it is in hashing_ until then, and the workers stop before the downloader goes.
        hasher_->close(writer.stream, [t = transfer.get()](const std::string& digest) {
            t->verdict = checkAndPlace(t->task, t->partPath, digest);
        });
        transfer->closedAt = Steady::now();
        hashing_.push_back(transfer);
        if (onTransferred_) onTransferred_(task);
        startWaiting();
        return;
    }
    settle(*transfer, error);
}

std::string FileDownloader::unpack(Transfer& transfer) {
    const DownloadTask& task = transfer.task;
    if (std::fclose(transfer.writer.file.release()) != 0) return "cannot write the file";
    Writer unpacked;
    std::string unpackedPath = task.storagePath + ".unpacked";
    unpacked.file = openForWrite(unpackedPath);
    unpacked.limit = sizeLimit(task);
    std::string error;
    if (!unpacked.file) {
        error = fmt::format("cannot create {}", unpackedPath);
    } else if (std::string zipError; !ZipArchive::extractSingleFile(
                   transfer.partPath,
                   [&](const char* data, size_t size) { return unpacked.write(data, size); },
                   zipError)) {
        error = unpacked.failed ? fmt::format("unpacks to more than {} bytes", unpacked.limit)
                                : zipError;
    } else if (error = unpacked.closeAndCheckSize(task.size); error.empty()) {
        // The unpacked file goes into place directly: one rename, as for a plain download.
        error = checkAndPlace(task, unpackedPath, unpacked.md5.hexDigest());
    }
    // The packed download has served; settle() removes what is left of a failed unpacking.
    removeQuietly(transfer.partPath);
    transfer.partPath = unpackedPath;
    return error;
}

bool FileDownloader::handOutHashed() {
    bool any = false;
    for (auto it = hashing_.begin(); it != hashing_.end();) {
        // A digest the workers have not finished soon after the transfer (a busy machine that
        // does not schedule them) is finished here rather than waited for.
        if (!(*it)->writer.stream->ready() && Steady::now() - (*it)->closedAt > kAssistAfter) {
            hasher_->finishNow((*it)->writer.stream);
        }
        if (!(*it)->writer.stream->ready()) {
            ++it;
            continue;
        }
        std::shared_ptr<Transfer> transfer = std::move(*it);
        it = hashing_.erase(it);
        settle(*transfer, transfer->verdict);
        any = true;
        // A callback may have changed the list; start over.
        it = hashing_.begin();
    }
    return any;
}

void FileDownloader::settle(Transfer& transfer, const std::string& error) {
    const DownloadTask& task = transfer.task;
    busyPaths_.erase(task.storagePath);
    if (!error.empty()) {
        transfer.writer.file.reset();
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
