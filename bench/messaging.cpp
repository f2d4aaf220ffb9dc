// Socket messaging throughput.
// BM_MessagesInMemory: 1,000,000 messages of a 32-byte body written through the envelope,
//   framed into one stream, split in 64 KiB reads and read back, against a plain loop in the
//   same run that writes the same wire format byte by byte into a buffer, appends it to the
//   stream and reads the stream back (counter x_plain: how many plain passes one pass costs;
//   x_memcpy: memcpys of the stream).
// BM_LoopbackRoundTrips: one connection over loopback to the in-process echo peer; each
//   iteration is one heartbeat out and its answer back through the message service.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>
#include <vector>

#include "ChildProcess.h"
#include "acre-echo-server/EchoPeer.h"
#include "framework/manager/EventManager.h"
#include "messaging/FrameSplitter.h"
#include "messaging/MessageService.h"
#include "messaging/NMBaseMessage.h"
#include "platform/Log.h"
#include "platform/Service.h"

namespace acre {
namespace {

constexpr int kMessages = 1000000;
constexpr size_t kRead = size_t{64} * 1024;

void putBig32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

uint32_t getBig32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// The reference: each message (length, type, eight big-endian ints) written byte by byte into
// a reused buffer and appended to the stream, then the stream walked frame by frame and read
// back.
int64_t plainLoop(std::vector<uint8_t>& stream) {
    std::vector<uint8_t> message;
    stream.clear();
    for (int i = 0; i < kMessages; ++i) {
        message.clear();
        putBig32(message, 0);
        message.push_back(0);
        message.push_back(2);
        for (int k = 0; k < 8; ++k) putBig32(message, uint32_t(i + k));
        const auto length = uint32_t(message.size());
        for (int k = 0; k < 4; ++k) message[size_t(k)] = uint8_t(length >> (24 - 8 * k));
        stream.insert(stream.end(), message.begin(), message.end());
    }
    int64_t sum = 0;
    for (size_t at = 0; at + 4 <= stream.size();) {
        const uint32_t length = getBig32(stream.data() + at);
        for (int k = 0; k < 8; ++k)
            sum += int32_t(getBig32(stream.data() + at + 6 + size_t{4} * k));
        at += length;
    }
    return sum;
}

double secondsOf(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_MessagesInMemory(benchmark::State& state) {
    NMBaseMessage out, in;
    out.setMessageType(2);
    std::vector<uint8_t> stream, copy, plain;
    stream.reserve(size_t{kMessages} * 38);
    plain.reserve(size_t{kMessages} * 38);
    double pipeline = 0, floor = 0, reference = 0;
    int64_t sum = 0, plainSum = 0;
    for (auto _ : state) {
        pipeline += secondsOf([&] {
            stream.clear();
            for (int i = 0; i < kMessages; ++i) {
                out.writeStart();
                for (int k = 0; k < 8; ++k) out.writeInt(i + k);  // 32 bytes of body
                out.writeOver();
                const std::string_view bytes = out.getMessage();
                const auto* first = reinterpret_cast<const uint8_t*>(bytes.data());
                stream.insert(stream.end(), first, first + bytes.size());
            }
            FrameSplitter splitter(FrameSplitter::kHeader + 64);
            int read = 0;
            auto onFrame = [&](std::span<const uint8_t> bytes, size_t pos, size_t len) {
                in.readImpl(bytes, pos, pos + len);
                int64_t body = 0;
                for (int k = 0; k < 8; ++k) body += in.readInt();
                sum += body;
                ++read;
                return true;
            };
            for (size_t at = 0; at < stream.size(); at += kRead) {
                splitter.feed(stream.data() + at, std::min(kRead, stream.size() - at), onFrame);
            }
            if (read != kMessages) state.SkipWithError("messages lost");
        });
        copy.resize(stream.size());
        floor += secondsOf([&] {
            std::memcpy(copy.data(), stream.data(), stream.size());
            benchmark::ClobberMemory();
        });
        reference += secondsOf([&] { plainSum = plainLoop(plain); });
        if (plain != stream) state.SkipWithError("the plain loop wrote other bytes");
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(plainSum);
        benchmark::DoNotOptimize(copy.data());
    }
    state.counters["msgs_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kMessages / pipeline);
    state.counters["plain_msgs_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kMessages / reference);
    state.counters["x_plain"] = pipeline / reference;
    state.counters["x_memcpy"] = pipeline / floor;
}
BENCHMARK(BM_MessagesInMemory)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", bench::minimum)
    ->ReportAggregatesOnly(true);

void BM_LoopbackRoundTrips(benchmark::State& state) {
    Log::setLevel(LogLevel::Warn);
    Service<EventManager>::reset();
    EchoPeer peer({});
    MessageService service;
    service.init();
    int answers = 0;
    EventManager::get().addSlot2Signal(
        MessageRequire::HEARTBEAT,
        Slot::keyed(&answers, [&](const nlohmann::json&) { ++answers; }));
    service.connect("127.0.0.1", peer.port());
    for (int i = 0; i < 100000 && !service.isConnected(); ++i) {
        peer.poll();
        service.tick();
    }
    if (!service.isConnected()) {
        state.SkipWithError("no connection to the echo peer");
        return;
    }
    const nlohmann::json beat{{"time", 1767196800}};
    for (auto _ : state) {
        int want = answers + 1;
        service.sendMessage(MessageRequire::HEARTBEAT, beat);
        while (answers < want) {
            peer.poll();
            service.tick();
        }
    }
    state.SetItemsProcessed(state.iterations());
    service.close();
    Service<EventManager>::reset();
}
BENCHMARK(BM_LoopbackRoundTrips)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace acre
