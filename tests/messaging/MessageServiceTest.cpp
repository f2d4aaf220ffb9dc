/*
 * Runs MessageService over real loopback connections and checks both the bytes it sends and the
 * events it announces. The fixture listens on the event bus for the three login signals and two
 * message types, and appends what comes to `events` in order of arrival. The service moves on
 * through tick(), so a test waits by polling a condition while a step function ticks the service
 * and, where there is one, the in-process echo peer. In most tests the test itself plays the
 * server through LoopbackPeer; the last ones use an echo peer, first in this process and then as a
 * child process.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <csignal>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "LoopbackPeer.h"
#include "acre-echo-server/EchoPeer.h"
#include "framework/GameConfig.h"
#include "framework/manager/EventManager.h"
#include "messaging/MessageService.h"
#include "platform/Log.h"
#include "platform/Service.h"

namespace acre {
namespace {

using nlohmann::json;
using test::Bytes;
using test::frame;
using test::join;
using test::pollUntil;

// Big endian, the order of the wire. There is no range check, so i + 3 has to be inside `b`; the
// tests assert the size of a message before they look into it.
uint32_t u32At(const Bytes& b, size_t i) {
    return (uint32_t{b[i]} << 24) | (uint32_t{b[i + 1]} << 16) | (uint32_t{b[i + 2]} << 8) |
           b[i + 3];
}

// A two-byte big-endian length and then the text, so "hi" becomes 00 02 68 69. The length counts
// bytes, not characters: "你好" has 6 in UTF-8.
Bytes shortString(const std::string& s) {
    Bytes out{uint8_t(s.size() >> 8), uint8_t(s.size())};
    for (char c : s) out.push_back(static_cast<uint8_t>(c));
    return out;
}

class MessageServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Configuration and event bus are shared by the whole process. Resetting both keeps a flag
        // such as MESSAGECRYPTO, or a leftover listener, from reaching the next test.
        resetGameConfig();
        Service<EventManager>::reset();
        const auto& ids = MessageService::signalLogin();
        for (int id : {ids.Socket_Connected, ids.Socket_Closed, ids.Socket_Failure,
                       int{MessageRequire::HEARTBEAT}, int{MessageRequire::CHAT_LINE}}) {
            // `id` is captured by value because the loop variable is gone when the slot runs. The
            // key `this` lets TearDown remove all these slots with one call.
            EventManager::get().addSlot2Signal(id, Slot::keyed(this, [this, id](const json& data) {
                                                   events.emplace_back(id, data);
                                               }));
        }
        service.init();
    }
    void TearDown() override {
        EventManager::get().removeAllSlot(this);
        Service<EventManager>::reset();
        resetGameConfig();
    }
    std::function<void()> ticker() {
        return [this] { service.tick(); };
    }
    // Counts over the whole test, as `events` is not cleared in between. After a reconnect the
    // expected number of Socket_Connected is therefore 2.
    int count(int id) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [id](const auto& e) { return e.first == id; }));
    }
    // Waits for the announcement as well as the accept, so Socket_Connected is already the first
    // event when a test goes on. A failing ASSERT here leaves this helper only, not the test that
    // called it.
    void connectToServer() {
        service.connect("127.0.0.1", server.port());
        ASSERT_TRUE(server.accept(ticker()));
        ASSERT_TRUE(pollUntil([&] { return count(login().Socket_Connected) == 1; }, ticker()));
        EXPECT_TRUE(service.isConnected());
    }
    static const MessageService::LoginSignals& login() { return MessageService::signalLogin(); }

    test::LoopbackPeer server;
    MessageService service;
    std::vector<std::pair<int, json>> events;
};

TEST_F(MessageServiceTest, LoginSignalsAreThreeConsecutiveIdsOfTheBusCounter) {
    EXPECT_GT(login().Socket_Connected, 60000);
    EXPECT_EQ(login().Socket_Closed, login().Socket_Connected + 1);
    EXPECT_EQ(login().Socket_Failure, login().Socket_Connected + 2);
}

TEST_F(MessageServiceTest, MessagesCarryTheCounterFromZeroAndTheCheckByte) {
    connectToServer();
    service.sendMessage(MessageRequire::HEARTBEAT, {{"time", 1234}});
    service.sendMessage(MessageRequire::HEARTBEAT, {{"time", "FFFFFFFFFFFFFFFF"}});
    // The 19 bytes are length 4, check byte 1, counter 4, type 2 and time 8, which puts the
    // counter at offset 5, the type at 9 and the time at 11.
    Bytes first = server.read(19, ticker());
    Bytes second = server.read(19, ticker());
    ASSERT_EQ(first.size(), 19u);
    ASSERT_EQ(second.size(), 19u);
    EXPECT_EQ(u32At(first, 0), 19u);
    EXPECT_EQ(u32At(first, 5), 0u);
    EXPECT_EQ(u32At(second, 5), 1u);
    EXPECT_EQ(first[9] * 256 + first[10], MessageRequire::HEARTBEAT);
    // The time travels as two 32-bit halves, high half first, so 1234 leaves the first one zero.
    EXPECT_EQ(u32At(first, 11), 0u);
    EXPECT_EQ(u32At(first, 15), 1234u);
    EXPECT_EQ(Bytes(second.begin() + 11, second.end()), Bytes(8, 0xFF));
    for (const Bytes* m : {&first, &second}) {
        unsigned sum = 0;
        // The sum starts at the counter and runs to the end, leaving out the length and the check
        // byte itself. Modulo 256 it picks the entry of the table that has to stand at offset 4.
        for (size_t i = 5; i < m->size(); ++i) sum += (*m)[i];
        EXPECT_EQ((*m)[4], NMBaseMessage::checkTable()[sum % 256]);
    }
}

TEST_F(MessageServiceTest, WithMessageCryptoTheCounterStaysOff) {
    gameConfig()["MESSAGECRYPTO"] = true;
    connectToServer();
    service.sendMessage(MessageRequire::CHAT_LINE, {{"from", "ann"}, {"text", "hi"}, {"time", 5}});
    // Neither check byte nor counter is sent in this mode: length 4, type 2, "ann" with its length
    // 5, "hi" with its length 4 and time 8 make 23.
    Bytes got = server.read(4 + 2 + 5 + 4 + 8, ticker());
    EXPECT_EQ(got, join({Bytes{0, 0, 0, 23, 0, 2}, shortString("ann"), shortString("hi"),
                         Bytes{0, 0, 0, 0, 0, 0, 0, 5}}));
}

TEST_F(MessageServiceTest, IncomingMessagesAreAnnouncedUnderTheirType) {
    connectToServer();
    LogCapture log;
    // Three frames in one send, so the service has to cut the stream by the lengths. Frames to the
    // client hold just length, type and body, without counter or check byte. The first time is
    // 2^53 + 1, too large for an exact number, and is announced as text; the 42 in the last frame
    // stays a number.
    server.send(join({frame(join({Bytes{0, 2}, shortString("bo"), shortString("你好"),
                                  Bytes{0, 0x20, 0, 0, 0, 0, 0, 1}})),
                      frame({0, 99, 1, 2, 3}),  // a type nobody handles
                      frame({0, 1, 0, 0, 0, 0, 0, 0, 0, 42})}));
    ASSERT_TRUE(pollUntil([&] { return count(MessageRequire::HEARTBEAT) == 1; }, ticker()));
    // The connect signal is event 0. The unknown type is logged and does not keep the frame behind
    // it from being handled.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].first, MessageRequire::CHAT_LINE);
    EXPECT_EQ(events[1].second,
              (json{{"from", "bo"}, {"text", "你好"}, {"time", "0020000000000001"}}));
    EXPECT_EQ(events[2].second, (json{{"time", 42}}));
    EXPECT_TRUE(log.contains("unknown type 99"));
}

TEST_F(MessageServiceTest, ATruncatedBodyReadsAsZerosAndEmptyTexts) {
    connectToServer();
    server.send(frame({0, 2, 0, 9, 'x'}));  // the name claims 9 bytes, 1 came
    ASSERT_TRUE(pollUntil([&] { return count(MessageRequire::CHAT_LINE) == 1; }, ticker()));
    // The message is announced all the same, with each field at its empty value, so listeners have
    // to expect such contents.
    EXPECT_EQ(events.back().second, (json{{"from", ""}, {"text", ""}, {"time", 0}}));
}

TEST_F(MessageServiceTest, DisconnectionAndConnectFailureAreAnnounced) {
    connectToServer();
    server.close();
    ASSERT_TRUE(pollUntil([&] { return count(login().Socket_Closed) == 1; }, ticker()));
    EXPECT_FALSE(service.isConnected());

    service.close();
    int port = 0;
    {
        // Opened just to obtain a free port. It closes at the end of the block, so the connect
        // below finds nobody listening there.
        TcpListener gone;
        port = gone.port();
    }
    LogCapture log;
    service.connect("127.0.0.1", port);
    ASSERT_TRUE(pollUntil([&] { return count(login().Socket_Failure) == 1; }, ticker(), 200));
}

TEST_F(MessageServiceTest, CloseIsSilentAndAReconnectCountsFromZeroAgain) {
    connectToServer();
    service.sendMessage(MessageRequire::HEARTBEAT, {{"time", 1}});
    ASSERT_EQ(server.read(19, ticker()).size(), 19u);
    service.close();
    EXPECT_FALSE(service.isConnected());
    EXPECT_TRUE(server.clientClosed(ticker()));
    service.sendMessage(MessageRequire::HEARTBEAT, {{"time", 1}});  // no connection: nothing
    // Nothing is expected, so there is no condition to wait for. A few ticks give a stray
    // Socket_Closed the chance to show up.
    for (int i = 0; i < 5; ++i) service.tick();
    EXPECT_EQ(count(login().Socket_Closed), 0);

    test::LoopbackPeer second;
    service.connect("127.0.0.1", second.port());
    ASSERT_TRUE(second.accept(ticker()));
    ASSERT_TRUE(pollUntil([&] { return count(login().Socket_Connected) == 2; }, ticker()));
    service.sendMessage(MessageRequire::HEARTBEAT, {{"time", 1}});
    Bytes got = second.read(19, ticker());
    ASSERT_EQ(got.size(), 19u);
    // The first connection has already used number 0, so a counter that simply went on would show
    // 1 or more here.
    EXPECT_EQ(u32At(got, 5), 0u);
}

TEST_F(MessageServiceTest, ABusListenerMayCloseTheServiceFromAnIncomingMessage) {
    connectToServer();
    EventManager::get().addSlot2Signal(
        MessageRequire::HEARTBEAT, Slot::keyed(&service, [this](const json&) { service.close(); }));
    // Both frames go out in one send, so the second may already have been received when the slot
    // closes the service during the first. It must not be announced any more.
    server.send(
        join({frame({0, 1, 0, 0, 0, 0, 0, 0, 0, 1}), frame({0, 1, 0, 0, 0, 0, 0, 0, 0, 2})}));
    ASSERT_TRUE(pollUntil([&] { return count(MessageRequire::HEARTBEAT) >= 1; }, ticker()));
    for (int i = 0; i < 5; ++i) service.tick();
    EXPECT_EQ(count(MessageRequire::HEARTBEAT), 1);
    EXPECT_FALSE(service.isConnected());
}

TEST_F(MessageServiceTest, NothingHappensBeforeInitOrForAnUnknownType) {
    LogCapture log;
    MessageService idle;
    idle.connect("127.0.0.1", server.port());
    EXPECT_TRUE(log.contains("before init"));
    EXPECT_FALSE(idle.isConnected());
    connectToServer();
    service.sendMessage(77, json::object());
    EXPECT_TRUE(log.contains("no handler for message type 77"));
    service.sendMessage(MessageRequire::CHAT_LINE, {{"text", std::string(40000, 'x')}});
    EXPECT_TRUE(log.contains("could not be written"));
    service.sendMessage(MessageRequire::HEARTBEAT, {{"time", 3}});
    Bytes got = server.read(19, ticker());  // only the heartbeat went out
    ASSERT_EQ(got.size(), 19u);
    EXPECT_EQ(u32At(got, 5), 0u);  // the refused chat line gave its number back
}

// The in-process peer over a real loopback connection: what goes out comes back.
TEST_F(MessageServiceTest, TheEchoPeerAnswersEveryMessage) {
    EchoPeer peer({});
    ASSERT_TRUE(peer.valid());
    // Both ends run in this one thread, so each round has to drive both. Ticking the service alone
    // would leave the peer without a chance to accept or answer.
    auto both = [&] {
        peer.poll();
        service.tick();
    };
    service.connect("127.0.0.1", peer.port());
    ASSERT_TRUE(pollUntil([&] { return service.isConnected(); }, both));
    // The time is below 2^53, so it comes back as a number and the whole object compares equal.
    json line{{"from", "ann"}, {"text", "早上好"}, {"time", 1767196800}};
    for (int i = 0; i < 3; ++i) service.sendMessage(MessageRequire::CHAT_LINE, line);
    ASSERT_TRUE(pollUntil([&] { return count(MessageRequire::CHAT_LINE) == 3; }, both));
    EXPECT_EQ(events.back().second, line);
    EXPECT_EQ(peer.echoed(), 3u);
    EXPECT_EQ(peer.rejected(), 0u);
}

TEST_F(MessageServiceTest, TheEchoPeerDropsAClientWithABadCheckByte) {
    LogCapture log;
    EchoPeer peer({});
    TcpSocket client([&] {
        HostLookup lookup("127.0.0.1", peer.port());
        return lookup.poll()->address;
    }());
    ASSERT_TRUE(
        pollUntil([&] { return client.connect() == SocketStatus::Ok; }, [&] { peer.poll(); }));
    NMBaseMessage m;
    m.setCounter(0);
    m.setMessageType(1);
    m.writeStart();
    m.writeOver();
    std::string bytes(m.getMessage());
    // The check byte sits right behind the four length bytes. Flipping one bit makes it wrong
    // whatever its value was, and the untouched length still lets the peer see a complete message.
    bytes[4] = static_cast<char>(bytes[4] ^ 1);
    size_t sent = 0;
    client.send(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), sent);
    ASSERT_TRUE(pollUntil([&] { return peer.rejected() == 1; }, [&] { peer.poll(); }));
    EXPECT_EQ(peer.clientCount(), 0u);
    EXPECT_TRUE(log.contains("bad check byte"));
}

// The acre-echo-server tool as users run it.
TEST_F(MessageServiceTest, TheEchoServerToolAnswersAChatLine) {
    // Has to match --no-counter below: the service then leaves out counter and check byte, and
    // both sides agree on the layout.
    gameConfig()["MESSAGECRYPTO"] = true;
    std::string tool = std::string(ACRE_BINARY_DIR) + "/tools/acre-echo-server/acre-echo-server";
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::execl(tool.c_str(), tool.c_str(), "--no-counter", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    // The parent has closed its copy of the write end by now. Otherwise fgets would wait forever
    // if the child ended without printing a line, because the pipe would never reach its end.
    FILE* lines = ::fdopen(out[0], "r");
    char first[128] = {};
    bool started = std::fgets(first, sizeof first, lines) != nullptr;
    int port = 0;
    // The port stays 0 when the line looks different, and then the exchange is skipped.
    if (started) std::sscanf(first, "listening on 127.0.0.1:%d", &port);
    if (port > 0) {
        service.connect("127.0.0.1", port);
        ASSERT_TRUE(pollUntil([&] { return service.isConnected(); }, ticker()));
        service.sendMessage(MessageRequire::CHAT_LINE, {{"from", "a"}, {"text", "b"}, {"time", 9}});
        EXPECT_TRUE(pollUntil([&] { return count(MessageRequire::CHAT_LINE) == 1; }, ticker()));
        service.close();
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::fclose(lines);
    ASSERT_TRUE(started) << tool;
    ASSERT_GT(port, 0) << first;
    // SIGTERM has to lead to an ordinary exit with status 0. A process ended by the signal itself
    // would fail WIFEXITED, and a tool that could not be started would show 127.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(count(MessageRequire::CHAT_LINE), 1);
    EXPECT_EQ(events.back().second, (json{{"from", "a"}, {"text", "b"}, {"time", 9}}));
}

}  // namespace
}  // namespace acre
