// MD5 digests of byte streams computed on worker threads while the bytes arrive, so hashing a
// download overlaps the network and file work of the game thread. Each stream keeps to one
// worker, so its chunks are hashed in order.
#pragma once

#include <atomic>
#include <condition_variable>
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
        // The lower-case hexadecimal digest; only once ready().
        const std::string& hexDigest() const { return digest_; }

      private:
        friend class StreamHasher;
        Md5 md5_;
        std::string digest_;
        std::atomic<bool> ready_{false};
        size_t lane_ = 0;
    };

    // `wake` is called from a worker when a stream becomes ready; it must be thread-safe.
    StreamHasher(int workers, std::function<void()> wake);
    ~StreamHasher();
    StreamHasher(const StreamHasher&) = delete;
    StreamHasher& operator=(const StreamHasher&) = delete;

    std::shared_ptr<Stream> open();
    void feed(const std::shared_ptr<Stream>& stream, const char* data, size_t size);
    void close(const std::shared_ptr<Stream>& stream);
    // Hashes on the calling thread what is still queued of the closed `stream`, so its digest
    // never waits for a worker to be scheduled on a busy machine.
    void finishNow(const std::shared_ptr<Stream>& stream);

  private:
    struct Job {
        std::shared_ptr<Stream> stream;
        std::string bytes;
        bool last = false;
    };
    struct Lane {
        std::mutex
            work;  // held while a job is hashed, so a lane's jobs run one at a time, in order
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<Job> jobs;
        bool stop = false;
        std::thread thread;
    };
    void push(Job job);
    void run(Lane& lane);
    // Takes the lane's next job, if any; the caller holds `lane.work`.
    bool takeJob(Lane& lane, Job& job);
    void process(Job& job);

    std::vector<std::unique_ptr<Lane>> lanes_;
    std::function<void()> wake_;
    size_t next_ = 0;
};

}  // namespace acre
