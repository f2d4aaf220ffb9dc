#include "platform/StreamHasher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/Log.h"
#include "support/TempDir.h"

namespace acre {
namespace {

// A file written in chunks, as a download is, with the hasher told of each.
struct WrittenFile {
    WrittenFile(StreamHasher& into, const std::string& path)
        : hasher(into), file(std::fopen(path.c_str(), "wb"), std::fclose) {
        std::setvbuf(file.get(), nullptr, _IONBF, 0);
        stream = hasher.open(path);
    }
    void write(const std::string& bytes) {
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file.get()), bytes.size());
        content += bytes;
        hasher.wrote(stream, bytes.size());
    }

    StreamHasher& hasher;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file;
    std::shared_ptr<StreamHasher::Stream> stream;
    std::string content;
};

bool waitUntilReady(const std::vector<std::unique_ptr<WrittenFile>>& files) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto allReady = [&] {
        for (auto& f : files) {
            if (!f->stream->ready()) return false;
        }
        return true;
    };
    while (!allReady() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return allReady();
}

TEST(StreamHasherTest, InterleavedStreamsGetTheDigestsOfTheirOwnBytes) {
    test::TempDir dir;
    std::atomic<int> wakes{0};
    StreamHasher hasher(3, [&] { ++wakes; });
    std::vector<std::unique_ptr<WrittenFile>> files;
    for (int i = 0; i < 7; ++i) {
        files.push_back(std::make_unique<WrittenFile>(hasher, (dir / std::to_string(i)).string()));
        ASSERT_TRUE(files.back()->stream);
    }
    // Chunks of unequal sizes, some larger than what a worker reads at a time.
    for (int chunk = 0; chunk < 50; ++chunk) {
        for (int i = 0; i < 7; ++i) {
            size_t size = i == 6 ? 300000 : 1000 + chunk * 13 + i;
            files[i]->write(std::string(size, static_cast<char>('a' + (chunk + i) % 26)));
        }
    }
    // What a stream's digest decides is done before it is ready, with that digest.
    std::vector<std::string> decided(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_FALSE(files[i]->stream->ready());
        hasher.close(files[i]->stream, [&decided, i](const std::string& d) { decided[i] = d; });
    }
    ASSERT_TRUE(waitUntilReady(files));
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(files[i]->stream->hexDigest(), Md5::ofBytes(files[i]->content)) << i;
        EXPECT_EQ(decided[i], files[i]->stream->hexDigest()) << i;
    }
    EXPECT_EQ(wakes.load(), 7);
}

TEST(StreamHasherTest, FinishNowHashesWhatTheWorkersHaveNotReached) {
    test::TempDir dir;
    StreamHasher hasher(1, [] {});
    // The one worker is kept busy by the first stream while the second is finished here.
    std::vector<std::unique_ptr<WrittenFile>> files;
    for (const char* name : {"busy", "finished here"}) {
        files.push_back(std::make_unique<WrittenFile>(hasher, (dir / name).string()));
        for (int i = 0; i < 200; ++i) files.back()->write(std::string(16384, static_cast<char>(i)));
        hasher.close(files.back()->stream);
    }
    // Should the worker have reached it first, it lets go after its piece.
    for (int i = 0; i < 1000 && !files[1]->stream->ready(); ++i) {
        hasher.finishNow(files[1]->stream);
        if (!files[1]->stream->ready()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(files[1]->stream->ready());
    EXPECT_EQ(files[1]->stream->hexDigest(), Md5::ofBytes(files[1]->content));
    ASSERT_TRUE(waitUntilReady(files));
    EXPECT_EQ(files[0]->stream->hexDigest(), Md5::ofBytes(files[0]->content));
}

TEST(StreamHasherTest, AFileThatCannotBeReadBackHasNoDigest) {
    test::TempDir dir;
    LogCapture log;
    StreamHasher hasher(2, [] {});
    EXPECT_FALSE(hasher.open((dir / "missing").string()));

    // The file holds fewer bytes than the writer claims: no digest of what is not there.
    std::vector<std::unique_ptr<WrittenFile>> files;
    files.push_back(std::make_unique<WrittenFile>(hasher, (dir / "short").string()));
    files[0]->write("some bytes");
    hasher.wrote(files[0]->stream, 5);
    hasher.close(files[0]->stream);
    ASSERT_TRUE(waitUntilReady(files));
    EXPECT_EQ(files[0]->stream->hexDigest(), "");
    EXPECT_TRUE(log.contains("cannot read back"));
}

}  // namespace
}  // namespace acre
