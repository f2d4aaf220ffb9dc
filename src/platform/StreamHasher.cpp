#include "platform/StreamHasher.h"

#include <sched.h>

#include <algorithm>

#include "platform/Log.h"

namespace acre {
namespace {

// Read and hashed at a time: few reads, and a claimed stream is let go within a fraction of a
// millisecond.
constexpr size_t kPiece = size_t{256} * 1024;

}  // namespace

int StreamHasher::workersForThisMachine() {
    // The processors this process may run on: a container or a CPU mask can allow fewer than
    // the machine has (four workers on two allowed cores were slower than two, measured).
    cpu_set_t allowed;
    const int cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0
                          ? CPU_COUNT(&allowed)
                          : static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 2, 4);
}

StreamHasher::StreamHasher(int workers, std::function<void()> wake) : wake_(std::move(wake)) {
    for (int i = 0; i < std::max(1, workers); ++i) workers_.emplace_back([this] { run(); });
}

StreamHasher::~StreamHasher() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    queued_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

std::shared_ptr<StreamHasher::Stream> StreamHasher::open(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    // Pieces are read straight into the worker's buffer; a stdio buffer would copy them again.
    std::setvbuf(file, nullptr, _IONBF, 0);
    auto stream = std::make_shared<Stream>();
    stream->file_.reset(file);
    stream->path_ = path;
    return stream;
}

void StreamHasher::wrote(const std::shared_ptr<Stream>& stream, size_t size) {
    std::lock_guard lock(mutex_);
    stream->written_ += static_cast<int64_t>(size);
    // A worker is woken for a piece's worth of bytes or by close(): a small file costs one
    // wake-up, a large one a wake-up a piece rather than one a chunk.
    if (stream->written_ - stream->hashed_ >= static_cast<int64_t>(kPiece)) schedule(stream);
}

void StreamHasher::close(const std::shared_ptr<Stream>& stream,
                         std::function<void(const std::string& digest)> onDigest) {
    std::lock_guard lock(mutex_);
    stream->closed_ = true;
    stream->onDigest_ = std::move(onDigest);
    schedule(stream);
}

void StreamHasher::schedule(const std::shared_ptr<Stream>& stream) {
    if (stream->state_ != Stream::State::Idle) return;
    stream->state_ = Stream::State::Queued;
    queue_.push_back(stream);
    queued_.notify_one();
}

void StreamHasher::run() {
    auto buffer = std::make_unique_for_overwrite<char[]>(kPiece);
    std::unique_lock lock(mutex_);
    for (;;) {
        queued_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        // Streams still queued in a stopping hasher belong to downloads that are gone.
        if (stop_) return;
        std::shared_ptr<Stream> stream = std::move(queue_.front());
        queue_.pop_front();
        stream->state_ = Stream::State::Hashing;
        hashWritten(*stream, buffer.get(), lock, false);
    }
}

void StreamHasher::hashWritten(Stream& stream, char* buffer, std::unique_lock<std::mutex>& lock,
                               bool claimer) {
    while (stream.hashed_ < stream.written_ && (claimer || !stream.claimed_)) {
        size_t size = static_cast<size_t>(
            std::min<int64_t>(static_cast<int64_t>(kPiece), stream.written_ - stream.hashed_));
        bool read = !stream.unreadable_;
        lock.unlock();
        if (read) read = std::fread(buffer, 1, size, stream.file_.get()) == size;
        if (read) stream.md5_.update(buffer, size);
        lock.lock();
        if (!read && !stream.unreadable_) {
            stream.unreadable_ = true;
            Log::error("cannot read back {} to hash it", stream.path_);
        }
        stream.hashed_ += static_cast<int64_t>(size);
    }
    bool finished = stream.closed_ && stream.hashed_ == stream.written_ && !stream.ready();
    if (finished) {
        stream.digest_ = stream.unreadable_ ? std::string() : stream.md5_.hexDigest();
        // Closed before the file is moved into place.
        stream.file_.reset();
        if (stream.onDigest_) {
            // The stream stays in State::Hashing meanwhile: nothing else touches it.
            lock.unlock();
            stream.onDigest_(stream.digest_);
            lock.lock();
        }
        stream.ready_.store(true, std::memory_order_release);
    }
    stream.state_ = Stream::State::Idle;
    if (finished) {
        lock.unlock();
        wake_();
        lock.lock();
    }
}

void StreamHasher::finishNow(const std::shared_ptr<Stream>& stream) {
    std::unique_lock lock(mutex_);
    stream->claimed_ = true;
    // A worker on the stream lets go of it after its piece, for a later call; the caller does
    // not wait for a worker that may not be scheduled. A queued stream is taken from the queue.
    if (stream->state_ == Stream::State::Hashing) return;
    if (stream->state_ == Stream::State::Queued) {
        queue_.erase(std::find(queue_.begin(), queue_.end(), stream));
    }
    stream->state_ = Stream::State::Hashing;
    // Kept: a piece is over the mmap threshold, so a buffer a call cost a map and faults.
    if (!callerBuffer_) callerBuffer_ = std::make_unique_for_overwrite<char[]>(kPiece);
    hashWritten(*stream, callerBuffer_.get(), lock, true);
    stream->claimed_ = false;
}

}  // namespace acre
