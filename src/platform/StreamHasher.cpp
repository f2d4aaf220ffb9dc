#include "platform/StreamHasher.h"

namespace acre {

StreamHasher::StreamHasher(int workers, std::function<void()> wake) : wake_(std::move(wake)) {
    for (int i = 0; i < std::max(1, workers); ++i) {
        lanes_.push_back(std::make_unique<Lane>());
        Lane& lane = *lanes_.back();
        lane.thread = std::thread([this, &lane] { run(lane); });
    }
}

StreamHasher::~StreamHasher() {
    for (auto& lane : lanes_) {
        {
            std::lock_guard lock(lane->mutex);
            lane->stop = true;
        }
        lane->wake.notify_one();
        lane->thread.join();
    }
}

std::shared_ptr<StreamHasher::Stream> StreamHasher::open() {
    auto stream = std::make_shared<Stream>();
    stream->lane_ = next_++ % lanes_.size();
    return stream;
}

void StreamHasher::feed(const std::shared_ptr<Stream>& stream, const char* data, size_t size) {
    push({stream, std::string(data, size), false});
}

void StreamHasher::close(const std::shared_ptr<Stream>& stream) {
    push({stream, {}, true});
}

void StreamHasher::push(Job job) {
    Lane& lane = *lanes_[job.stream->lane_];
    {
        std::lock_guard lock(lane.mutex);
        lane.jobs.push_back(std::move(job));
    }
    lane.wake.notify_one();
}

bool StreamHasher::takeJob(Lane& lane, Job& job) {
    std::lock_guard lock(lane.mutex);
    if (lane.jobs.empty()) return false;
    job = std::move(lane.jobs.front());
    lane.jobs.pop_front();
    return true;
}

void StreamHasher::process(Job& job) {
    Stream& stream = *job.stream;
    if (!job.last) {
        stream.md5_.update(job.bytes.data(), job.bytes.size());
        return;
    }
    stream.digest_ = stream.md5_.hexDigest();
    stream.ready_.store(true, std::memory_order_release);
    wake_();
}

void StreamHasher::run(Lane& lane) {
    for (;;) {
        {
            std::unique_lock lock(lane.mutex);
            lane.wake.wait(lock, [&] { return lane.stop || !lane.jobs.empty(); });
            // Pending jobs of a stopping hasher belong to downloads that are gone.
            if (lane.stop) return;
        }
        std::lock_guard work(lane.work);
        Job job;
        if (takeJob(lane, job)) process(job);
    }
}

void StreamHasher::finishNow(const std::shared_ptr<Stream>& stream) {
    Lane& lane = *lanes_[stream->lane_];
    // Holding `work` keeps the worker off this lane, so the stream's jobs still run in order;
    // the other streams' jobs stay queued for it.
    std::lock_guard work(lane.work);
    std::deque<Job> own;
    {
        std::lock_guard lock(lane.mutex);
        for (auto it = lane.jobs.begin(); it != lane.jobs.end();) {
            if (it->stream == stream) {
                own.push_back(std::move(*it));
                it = lane.jobs.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (Job& job : own) process(job);
}

}  // namespace acre
