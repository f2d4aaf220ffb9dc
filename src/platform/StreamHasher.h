// MD5 digests of files computed on worker threads while the files are being written, so
// hashing a download overlaps the network and file work of the game thread. The workers read
// the bytes back from the file (the page cache has them), so the writer only says how many it
// wrote: no copy, no allocation per chunk. Any free worker takes up a stream with bytes to
// hash, so the load spreads whatever the files' sizes; a stream is hashed by one thread at a
// time, in order.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Md5.h"

namespace acre {

class StreamHasher {
  public:
    class Stream {
      public:
        // True once close() was called and every byte has been hashed.
        bool ready() const { return ready_.load(std::memory_order_acquire); }
        // The lower-case hexadecimal digest once ready(); empty when the file could not be
        // read back (logged).
        const std::string& hexDigest() const { return digest_; }

      private:
        friend class StreamHasher;
        enum class State { Idle, Queued, Hashing };
        // Used by the thread that holds the stream in State::Hashing.
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{nullptr, std::fclose};
        std::string path_;
        Md5 md5_;
        // Guarded by the hasher's mutex.
        State state_ = State::Idle;
        int64_t written_ = 0;
        int64_t hashed_ = 0;
        bool closed_ = false;
        bool unreadable_ = false;
        bool claimed_ = false;  // finishNow() takes it over from the workers
        std::function<void(const std::string& digest)> onDigest_;
        std::string digest_;
        std::atomic<bool> ready_{false};
    };

    // One core is left to the game thread; two workers at least, four at most.
    static int workersForThisMachine();

    // `wake` is called from a worker when a stream becomes ready; it must be thread-safe.
    StreamHasher(int workers, std::function<void()> wake);
    ~StreamHasher();
    StreamHasher(const StreamHasher&) = delete;
    StreamHasher& operator=(const StreamHasher&) = delete;

    // A stream over the file at `path`, which is being written from its start; nothing when
    // the file cannot be opened for reading.
    std::shared_ptr<Stream> open(const std::string& path);
    // `size` more bytes have reached the stream's file.
    void wrote(const std::shared_ptr<Stream>& stream, size_t size);
    // Nothing more is written; the digest follows once the rest is hashed. `onDigest` runs on
    // the thread that computed it, before ready() turns true, so the work that the digest
    // decides (checking a download and moving it into place) stays off the game thread too.
    void close(const std::shared_ptr<Stream>& stream,
               std::function<void(const std::string& digest)> onDigest = {});
    // Hashes on the calling thread what is still to hash of the closed `stream`, so its digest
    // never waits for a worker to be scheduled on a busy machine. When a worker is on it, this
    // returns at once and the worker lets go after its piece: a later call takes over. Called
    // from one thread only (the game thread's), whose piece buffer the hasher keeps.
    void finishNow(const std::shared_ptr<Stream>& stream);

  private:
    // The caller holds mutex_.
    void schedule(const std::shared_ptr<Stream>& stream);
    void run();
    // With `lock` held and `stream` in State::Hashing by this thread: hashes what has been
    // written, then the digest once closed; a worker stops early when the stream is claimed.
    void hashWritten(Stream& stream, char* buffer, std::unique_lock<std::mutex>& lock,
                     bool claimer);

    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<std::shared_ptr<Stream>> queue_;
    bool stop_ = false;
    std::function<void()> wake_;
    std::vector<std::thread> workers_;
    std::unique_ptr<char[]> callerBuffer_;  // finishNow()'s, made at its first call
};

}  // namespace acre
