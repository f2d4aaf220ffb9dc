/*
 * Runs SocketConnect against a real peer on the loopback interface. The connection moves on in
 * tick(), so the waits are given ticker() and go on until their condition holds. The fixture's
 * listeners turn events into counters and copied frame bodies, which the tests compare with what
 * the peer sent. Covered are the splitting of the stream into frames, closing from either side,
 * the bounds on frame length, frame time and send queue, and failed connects. One test swaps in a
 * platform whose sockets never connect, and HostLookup is checked without a connection.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "LoopbackPeer.h"
#include "framework/GameConfig.h"
#include "messaging/SocketConnect.h"
#include "platform/Log.h"
#include "platform/Service.h"
#include "platform/SocketPlatform.h"

namespace acre {
namespace {

using test::Bytes;
using test::frame;
using test::join;
using test::pollUntil;

class SocketConnectTest : public ::testing::Test {
  protected:
    explicit SocketConnectTest(bool ipv6 = false) : server(ipv6) {}
    void SetUp() override { listen(*conn); }

    void listen(SocketConnect& c) {
        c.addEventListener(SocketConnect::ONCONNECTED, [this] { ++connected; });
        c.addEventListener(SocketConnect::ONDISCONNECTED, [this] { ++disconnected; });
        c.addEventListener(SocketConnect::ONCONNECTEFAILURE, [this] { ++failures; });
        // The position counts from one, so pos - 1 is the index of the first body byte. The body
        // is copied because the connection releases delivered frames.
        c.addEventListener(
            SocketConnect::ONDATA, [this](std::span<const uint8_t> bytes, size_t pos, size_t len) {
                bodies.emplace_back(bytes.begin() + static_cast<long>(pos - 1),
                                    bytes.begin() + static_cast<long>(pos - 1 + len));
            });
    }
    void tick() {
        // conn is null once a listener has dropped it, and a wait that is still running may call
        // tick again.
        if (conn) conn->tick();
    }
    std::function<void()> ticker() {
        return [this] { tick(); };
    }
    void connectToServer(const std::string& host = "127.0.0.1") {
        conn->connect(host, server.port());
        ASSERT_TRUE(server.accept(ticker()));
        // Waits for exactly 1, so this helper serves a test's first connection; a reconnect has to
        // wait for 2 by itself.
        ASSERT_TRUE(pollUntil([&] { return connected == 1; }, ticker()));
        EXPECT_TRUE(conn->isConnected());
        EXPECT_FALSE(conn->isConnecting());
    }
    bool waitForBodies(size_t n) {
        // Ends as soon as n bodies are in. A test that must rule out further ones ticks on and
        // checks the size itself.
        return pollUntil([&] { return bodies.size() >= n; }, ticker());
    }

    test::LoopbackPeer server;
    std::unique_ptr<SocketConnect> conn = std::make_unique<SocketConnect>();
    int connected = 0, disconnected = 0, failures = 0;
    std::vector<Bytes> bodies;
};

TEST_F(SocketConnectTest, TwoFramesAndThreeBytesOfAThirdInOneRead) {
    connectToServer();
    Bytes third = frame({7, 8, 9, 10});
    // The whole frames take 6 and 7 bytes. Three bytes of the third do not even complete its
    // length field, so they stay pending.
    server.send(join({frame({1, 2}), frame({3, 4, 5}), Bytes(third.begin(), third.begin() + 3)}));
    ASSERT_TRUE(waitForBodies(2));
    for (int i = 0; i < 5; ++i) tick();
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0], (Bytes{1, 2}));
    EXPECT_EQ(bodies[1], (Bytes{3, 4, 5}));
    EXPECT_EQ(conn->pendingSize(), 3u);  // the delivered frames are released
    server.send(Bytes(third.begin() + 3, third.end()));
    ASSERT_TRUE(waitForBodies(3));
    EXPECT_EQ(bodies[2], (Bytes{7, 8, 9, 10}));
    EXPECT_EQ(conn->pendingSize(), 0u);
}

TEST_F(SocketConnectTest, AFrameOfLengthFourHasAnEmptyBody) {
    connectToServer();
    server.send(join({frame({}), frame({42})}));
    ASSERT_TRUE(waitForBodies(2));
    EXPECT_TRUE(bodies[0].empty());
    EXPECT_EQ(bodies[1], (Bytes{42}));
}

TEST_F(SocketConnectTest, AFrameSplitIntoSingleBytesArrivesWhole) {
    connectToServer();
    Bytes f = join({frame({'a', 'b', 'c', 'd', 'e'}), frame({'f'})});
    for (size_t i = 0; i < f.size(); ++i) {
        server.send({f[i]});
        // The first frame has 4 + 5 = 9 bytes, so pendingSize climbs from 1 to 8 and falls to 0
        // with the ninth. Once a body is delivered this wait ends at once, and the rest of the
        // second frame is sent without waiting for each byte.
        pollUntil([&] { return conn->pendingSize() == (i + 1) % 9 || !bodies.empty(); }, ticker(),
                  50);
        if (i < 8) {
            EXPECT_TRUE(bodies.empty()) << "after byte " << i;
        }
    }
    ASSERT_TRUE(waitForBodies(2));
    EXPECT_EQ(bodies[0], (Bytes{'a', 'b', 'c', 'd', 'e'}));
    EXPECT_EQ(bodies[1], (Bytes{'f'}));
}

TEST_F(SocketConnectTest, CloseReportsNoDisconnection) {
    connectToServer();
    conn->close();
    EXPECT_FALSE(conn->isConnected());
    EXPECT_TRUE(server.clientClosed(ticker()));
    // Later ticks must not report the closing either: ONDISCONNECTED tells of a connection that
    // was lost, not of one the game closed itself.
    for (int i = 0; i < 5; ++i) tick();
    EXPECT_EQ(disconnected, 0);
    EXPECT_FALSE(conn->isConnected());
    EXPECT_FALSE(conn->isConnecting());
    EXPECT_EQ(conn->send("late"), 0);  // nothing to send to
}

TEST_F(SocketConnectTest, ThePeerClosingIsADisconnectionAfterItsLastFrames) {
    connectToServer();
    server.send(frame({1}));
    server.close();
    ASSERT_TRUE(pollUntil([&] { return disconnected == 1; }, ticker()));
    // The frame that came before the end of the stream is delivered before the disconnection is
    // reported.
    EXPECT_EQ(bodies, (std::vector<Bytes>{{1}}));
    EXPECT_FALSE(conn->isConnected());
    // No reconnection by itself; connect works again.
    for (int i = 0; i < 5; ++i) tick();
    EXPECT_EQ(connected, 1);
    // Without arguments, connect goes to the host and port of the earlier call.
    conn->connect();
    ASSERT_TRUE(pollUntil([&] { return connected == 2; }, ticker()));
}

TEST_F(SocketConnectTest, ConnectWhileConnectingOrConnectedDoesNothing) {
    conn->connect("127.0.0.1", server.port());
    conn->connect("127.0.0.1", server.port());
    ASSERT_TRUE(server.accept(ticker()));
    ASSERT_TRUE(pollUntil([&] { return connected == 1; }, ticker()));
    conn->connect("127.0.0.1", server.port());
    for (int i = 0; i < 10; ++i) tick();
    EXPECT_EQ(server.acceptAnother(), nullptr);
    EXPECT_EQ(connected, 1);
    EXPECT_TRUE(conn->isConnected());
}

TEST_F(SocketConnectTest, SendsInOrderEvenWhenTheSocketTakesOnlyPart) {
    connectToServer();
    // Far more than a socket buffer holds: the rest goes out on later ticks, in order.
    Bytes big(8u << 20);
    // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, while byte
    // 256 is 1792 + 1, stored as 1. A lost or swapped block would therefore show.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7 + i / 251);
    conn->send(std::string_view(reinterpret_cast<const char*>(big.data()), big.size()));
    conn->send("tail");
    Bytes got = server.read(big.size() + 4, ticker());
    ASSERT_EQ(got.size(), big.size() + 4);
    EXPECT_TRUE(std::equal(big.begin(), big.end(), got.begin()));
    EXPECT_EQ(Bytes(got.end() - 4, got.end()), (Bytes{'t', 'a', 'i', 'l'}));
}

TEST_F(SocketConnectTest, AFrameLengthBelowFourClosesTheConnection) {
    LogCapture log;
    connectToServer();
    // A length counts its own four bytes, so 3 cannot be a frame, and after it the start of the
    // next one is unknown. That is why {6} is never delivered although it was sent.
    server.send(join({frame({5}), Bytes{0, 0, 0, 3}, frame({6})}));
    ASSERT_TRUE(pollUntil([&] { return disconnected == 1; }, ticker()));
    EXPECT_EQ(bodies, (std::vector<Bytes>{{5}}));
    EXPECT_FALSE(conn->isConnected());
    EXPECT_TRUE(server.clientClosed(ticker()));
    EXPECT_TRUE(log.contains("frame length 3"));
}

TEST_F(SocketConnectTest, AFrameLongerThanTheLimitClosesTheConnectionAtOnce) {
    LogCapture log;
    conn->setMaxFrameLength(64);
    connectToServer();
    server.send(frame(Bytes(60)));  // 64: still allowed
    ASSERT_TRUE(waitForBodies(1));
    server.send(Bytes{0, 0, 0, 65});  // no need to wait for the body to know
    ASSERT_TRUE(pollUntil([&] { return disconnected == 1; }, ticker()));
    EXPECT_EQ(conn->pendingSize(), 0u);
    EXPECT_TRUE(log.contains("frame length 65"));
}

TEST_F(SocketConnectTest, TheFrameLimitIsASetting) {
    LogCapture log;
    gameConfig()["SOCKET_MAX_FRAME"] = 16;
    // The limit is read at construction: the setting is taken back before connecting, and 16 still
    // holds. The fixture's listeners belong to the replaced object, so the new one needs listen
    // again. A body of 12 makes a frame of 16 and passes; 13 makes 17.
    conn = std::make_unique<SocketConnect>();
    resetGameConfig();
    listen(*conn);
    connectToServer();
    server.send(join({frame(Bytes(12)), frame(Bytes(13))}));
    ASSERT_TRUE(pollUntil([&] { return disconnected == 1; }, ticker()));
    EXPECT_EQ(bodies.size(), 1u);
    EXPECT_TRUE(log.contains("frame length 17 outside 4..16"));
}

// A peer that never reads: the queue would grow by all the game sends. Past its bound the
// connection is closed, as a lost one.
TEST_F(SocketConnectTest, ASendQueueThatAPeerNeverEmptiesIsBoundedAndCloses) {
    LogCapture log;
    connectToServer();
    const std::string chunk(1u << 20, 'x');
    size_t most = 0;
    for (int i = 0; i < 200 && disconnected == 0; ++i) {
        conn->send(chunk);
        // Measured between send and tick, when the queue is at its longest, so send itself has to
        // keep the bound and cannot leave it to a later tick.
        most = std::max(most, conn->queuedSize());
        tick();
    }
    EXPECT_EQ(disconnected, 1);
    EXPECT_FALSE(conn->isConnected());
    EXPECT_LE(most, SocketConnect::kDefaultMaxQueue);
    EXPECT_EQ(conn->queuedSize(), 0u);
    EXPECT_TRUE(log.contains("(the peer does not read); closing the connection"));
    EXPECT_TRUE(server.clientClosed(ticker()));
}

// A peer that announces a 16 MiB frame and sends a byte a second: the frame has 10 s plus its
// length at 8 KiB/s (2058 s, 30870 ticks) to come in, then the connection is closed.
TEST_F(SocketConnectTest, AFrameThatDoesNotComeInTimeClosesTheConnection) {
    LogCapture log;
    connectToServer();
    const uint32_t length = 16u << 20;
    server.send(Bytes{uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8),
                      uint8_t(length), 1});
    ASSERT_TRUE(pollUntil([&] { return conn->pendingSize() == 5; }, ticker()));
    const int deadline = 30870;
    int ticks = 1;  // the tick that took the first bytes
    // The trickled bytes must not push the deadline back. The loop allows five ticks beyond it and
    // the check below accepts one tick less, which leaves room for where the count starts.
    for (; ticks < deadline + 5 && disconnected == 0; ++ticks) {
        if (ticks % 15 == 0) server.send(Bytes{2});  // a byte a second
        tick();
    }
    EXPECT_EQ(disconnected, 1);
    EXPECT_GE(ticks, deadline - 1);
    EXPECT_TRUE(log.contains("a frame of 16777216 bytes is not in after 2058 s"));
}

// Frames that come whole in time, one after another for longer than any one deadline, keep
// the connection.
TEST_F(SocketConnectTest, FramesInTimeKeepTheConnectionHoweverLongTheStream) {
    connectToServer();
    const Bytes small = frame(Bytes(6, 9));
    // 300 ticks are 20 s at 15 ticks a second, about twice the time allowed for one 10-byte frame.
    // A timer that did not start anew with each frame would close the connection about half way.
    for (int i = 0; i < 300; ++i) {
        server.send(Bytes{small[i % small.size()]});  // a byte a tick: a frame in 10 ticks
        ::usleep(200);
        tick();
    }
    ASSERT_TRUE(pollUntil([&] { return bodies.size() >= 30; }, ticker()));
    EXPECT_EQ(disconnected, 0);
    EXPECT_TRUE(conn->isConnected());
}

TEST_F(SocketConnectTest, AListenerMayDropTheConnectionWhileFramesAreDelivered) {
    connectToServer();
    conn->addEventListener(SocketConnect::ONDATA, [this](std::span<const uint8_t>, size_t, size_t) {
        bodies.push_back({});
        // Destroys the connection in the middle of its own tick. After the listener returns, the
        // tick must not use the object any more, and the second frame is not delivered.
        conn.reset();
    });
    server.send(join({frame({1}), frame({2})}));
    ASSERT_TRUE(waitForBodies(1));
    EXPECT_EQ(conn, nullptr);
    EXPECT_EQ(bodies.size(), 1u);
}

TEST_F(SocketConnectTest, ARefusedConnectIsAConnectFailure) {
    int port = 0;
    {
        // The listener supplies a port number and is gone at the end of the block, so nothing
        // accepts connections there.
        TcpListener gone;
        port = gone.port();
    }
    LogCapture log;
    conn->connect("127.0.0.1", port);
    ASSERT_TRUE(pollUntil([&] { return failures == 1; }, ticker(), 200));
    EXPECT_FALSE(conn->isConnecting());
    EXPECT_EQ(connected, 0);
}

TEST_F(SocketConnectTest, NoHostOrNoPortIsAConnectFailure) {
    LogCapture log;
    SocketConnect noPort("127.0.0.1", 0);
    listen(noPort);
    // Reported within connect itself: no tick comes before the count is checked.
    noPort.connect();
    EXPECT_EQ(failures, 1);
    conn->connect("", server.port());
    EXPECT_EQ(failures, 2);
    EXPECT_FALSE(conn->isConnecting());
}

TEST_F(SocketConnectTest, ListenersOfOtherEventsAreIgnored) {
    int calls = 0;
    // A listener whose parameters do not fit its event is ignored and does not displace the
    // fixture's: connectToServer still sees its connection counted, and the body still arrives.
    conn->addEventListener(SocketConnect::ONDATA, [&] { ++calls; });  // ONDATA takes bytes
    conn->addEventListener(9, [&] { ++calls; });
    conn->addEventListener(SocketConnect::ONCONNECTED,
                           [](std::span<const uint8_t>, size_t, size_t) {});
    connectToServer();
    server.send(frame({1}));
    ASSERT_TRUE(waitForBodies(1));
    EXPECT_EQ(calls, 0);
}

class SocketConnectIpv6Test : public SocketConnectTest {
  protected:
    SocketConnectIpv6Test() : SocketConnectTest(true) {}
};

TEST_F(SocketConnectIpv6Test, ConnectsToAnIpv6Host) {
    connectToServer("::1");
    server.send(frame({6}));
    ASSERT_TRUE(waitForBodies(1));
    EXPECT_EQ(bodies[0], (Bytes{6}));
}

// Stands for a host that never answers: the platform's connect stays in progress.
class SilentHostPlatform : public SocketPlatform {
  public:
    struct Socket : TcpSocket {
        using TcpSocket::TcpSocket;
        SocketStatus connect() override { return SocketStatus::WouldBlock; }
    };
    std::unique_ptr<TcpSocket> open(const SocketAddress& address) override {
        ++opened;
        return std::make_unique<Socket>(address);
    }
    // Counts the attempts, which shows whether a connect really opened a new socket.
    int opened = 0;
};

TEST_F(SocketConnectTest, AHostThatNeverAnswersFailsAfterFortyFiveTicks) {
    // Installing it after conn was built works because the connection asks for the platform when
    // it connects. The service outlives the test, so the reset at the end is needed to keep the
    // silent platform from later tests.
    auto& platform = Service<SocketPlatform>::install(std::make_unique<SilentHostPlatform>());
    LogCapture log;
    conn->connect("127.0.0.1", 9);
    EXPECT_EQ(platform.opened, 1);
    // Runs 44 ticks, one short of the limit; at 15 ticks a second, 45 make 3 s.
    for (int i = 1; i < SocketConnect::kConnectTimeoutTicks; ++i) tick();
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(conn->isConnecting());
    tick();  // the 45th: 3 s
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(conn->isConnecting());
    EXPECT_TRUE(log.contains("no answer within 3 s"));
    // The failure is reported once, and no new attempt starts by itself: opened is 2 only after
    // the next connect.
    for (int i = 0; i < 60; ++i) tick();
    EXPECT_EQ(failures, 1);
    conn->connect();  // works again, with the stored host and port
    EXPECT_TRUE(conn->isConnecting());
    EXPECT_EQ(platform.opened, 2);
    for (int i = 0; i < SocketConnect::kConnectTimeoutTicks; ++i) tick();
    EXPECT_EQ(failures, 2);
    Service<SocketPlatform>::reset();
}

TEST(HostLookup, TellsIpv6HostsFromIpv4Hosts) {
    struct Case {
        const char* host;
        bool ipv6;
    };
    for (const Case& c : {Case{"127.0.0.1", false}, Case{"::1", true}}) {
        HostLookup lookup(c.host, 80);
        auto answer = lookup.poll();  // numeric: answered at once
        ASSERT_TRUE(answer) << c.host;
        EXPECT_TRUE(answer->ok);
        EXPECT_EQ(answer->address.ipv6, c.ipv6) << c.host;
    }
    HostLookup byName("localhost", 80);  // from the hosts file, on the helper thread
    // There is no connection to tick, as the helper thread works alone. The line below relies on
    // poll giving its answer again when asked a second time.
    ASSERT_TRUE(pollUntil([&] { return byName.poll().has_value(); }, [] {}));
    EXPECT_TRUE(byName.poll()->ok);
}

}  // namespace
}  // namespace acre
