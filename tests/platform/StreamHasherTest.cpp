#include "platform/StreamHasher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace acre {
namespace {

TEST(StreamHasherTest, InterleavedStreamsGetTheDigestsOfTheirOwnBytes) {
    std::atomic<int> wakes{0};
    StreamHasher hasher(3, [&] { ++wakes; });
    std::vector<std::shared_ptr<StreamHasher::Stream>> streams;
    std::vector<std::string> contents(7);
    for (int i = 0; i < 7; ++i) streams.push_back(hasher.open());
    for (int chunk = 0; chunk < 50; ++chunk) {
        for (int i = 0; i < 7; ++i) {
            std::string bytes(1000 + chunk * 13 + i, static_cast<char>('a' + (chunk + i) % 26));
            contents[i] += bytes;
            hasher.feed(streams[i], bytes.data(), bytes.size());
        }
    }
    for (auto& stream : streams) {
        EXPECT_FALSE(stream->ready());
        hasher.close(stream);
    }
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto allReady = [&] {
        for (auto& s : streams) {
            if (!s->ready()) return false;
        }
        return true;
    };
    while (!allReady() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(allReady());
    for (int i = 0; i < 7; ++i) EXPECT_EQ(streams[i]->hexDigest(), Md5::ofBytes(contents[i])) << i;
    EXPECT_EQ(wakes.load(), 7);
}

}  // namespace
}  // namespace acre

namespace acre {
namespace {

TEST(StreamHasherTest, FinishNowHashesWhatTheWorkersHaveNotReached) {
    StreamHasher hasher(1, [] {});
    std::string content;
    auto stream = hasher.open();
    for (int i = 0; i < 200; ++i) {
        std::string chunk(16384, static_cast<char>(i));
        content += chunk;
        hasher.feed(stream, chunk.data(), chunk.size());
    }
    hasher.close(stream);
    hasher.finishNow(stream);
    ASSERT_TRUE(stream->ready());
    EXPECT_EQ(stream->hexDigest(), Md5::ofBytes(content));
}

}  // namespace
}  // namespace acre
