/*
 * Runs CurlHttpClient against a small local server and checks what reaches the callback. A request
 * is queued with send, and its callback runs while the test pumps the client, so nothing arrives
 * until pump is called. The fixture's fetch wraps that cycle and checks that exactly one answer
 * came, for failures as well as successes. Tests about owners, many requests at once or TLS call
 * send themselves.
 */
#include "platform/CurlHttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/ZipArchive.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"
#include "support/TestFiles.h"

namespace acre {
namespace {

// A port on 127.0.0.1 that nothing listens on any more.
int closedPort(const std::filesystem::path& root) {
    // The server stops when this function returns, after its port number has been read, which
    // leaves a port that refuses connections.
    test::HttpTestServer gone(root);
    return gone.port();
}

class HttpClientTest : public ::testing::Test {
  protected:
    HttpClientTest() : server_(root_.path()) {
        test::writeFile(root_ / "hello.txt", "hello world");
    }

    // Sends `request` and pumps until its answer came; counts the calls.
    HttpResponse fetch(HttpRequest request) {
        int calls = 0;
        HttpResponse answer;
        client_.send(std::move(request), [&](const HttpResponse& r) {
            ++calls;
            answer = r;
        });
        pumpUntilIdle();
        EXPECT_EQ(calls, 1);
        return answer;
    }

    // The 20 second limit turns a lost answer into a failed check instead of a hang. The extra
    // pump at the end gives a wrongly repeated callback the chance to be counted.
    void pumpUntilIdle() {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (client_.pending() > 0 && std::chrono::steady_clock::now() < end) client_.pump(0.05);
        client_.pump(0);
    }

    static HttpRequest get(const std::string& url) {
        HttpRequest r;
        r.url = url;
        return r;
    }

    // Order matters: the server needs the folder when it is built, and members are destroyed in
    // reverse, so the client goes before the server and the server before its folder.
    test::TempDir root_;
    test::HttpTestServer server_;
    CurlHttpClient client_;
};

// Success is narrower than the whole 2xx class: 206 passes and 207 does not. A failed answer still
// carries its status.
TEST_F(HttpClientTest, StatusFrom200To206IsSuccessAndOthersAreNot) {
    struct Case {
        int status;
        bool ok;
    } cases[] = {{200, true},  {201, true},  {206, true}, {207, false},
                 {304, false}, {404, false}, {500, false}};
    for (const Case& c : cases) {
        HttpResponse r = fetch(get(server_.url() + "/status/" + std::to_string(c.status)));
        EXPECT_EQ(r.ok(), c.ok) << c.status;
        EXPECT_EQ(r.status, c.status);
        if (c.ok) {
            EXPECT_EQ(*r.body, "status " + std::to_string(c.status));
        }
    }
}

TEST_F(HttpClientTest, GetsAFileOverHttpAndFromAFileAddress) {
    HttpResponse r = fetch(get(server_.url() + "/hello.txt"));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(*r.body, "hello world");

    r = fetch(get("file://" + (root_ / "hello.txt").string()));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(*r.body, "hello world");
    // A file address has no HTTP status of its own, so a good read is reported as 200.
    EXPECT_EQ(r.status, 200);

    EXPECT_FALSE(fetch(get("file://" + (root_ / "missing.txt").string())).ok());
}

TEST_F(HttpClientTest, NoServerMeansOneFailedAnswer) {
    HttpResponse r =
        fetch(get("http://127.0.0.1:" + std::to_string(closedPort(root_.path())) + "/x"));
    EXPECT_FALSE(r.ok());
    // Status 0 means no HTTP answer came at all; the reason is in error.
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
}

TEST_F(HttpClientTest, OtherSchemesAreRefused) {
    EXPECT_FALSE(fetch(get("ftp://127.0.0.1/x")).ok());
    EXPECT_FALSE(fetch(get("dict://127.0.0.1/x")).ok());
}

TEST_F(HttpClientTest, PostSendsTheBodyAndGetKeepsItsMethodWithABody) {
    HttpRequest post = get(server_.url() + "/echo");
    post.method = "POST";
    post.body = "a=1&b=2";
    HttpResponse r = fetch(post);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(*r.body, "a=1&b=2");

    // libcurl turns a request with a body into a POST unless told otherwise, so the method left at
    // its default has to be kept as GET on purpose. The server's log proves it.
    HttpRequest withData = get(server_.url() + "/echo");
    withData.body = "payload";
    r = fetch(withData);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(*r.body, "payload");
    auto log = server_.requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "POST /echo");
    EXPECT_EQ(log[1], "GET /echo");
}

TEST_F(HttpClientTest, UnpacksAZipHoldingOneEntry) {
    ASSERT_TRUE(ZipArchive::writeSingle((root_ / "packed.zip").string(), "m.json", "{\"a\":1}"));
    test::writeFile(root_ / "plain.zip", "not a zip at all");

    HttpRequest packed = get(server_.url() + "/packed.zip");
    packed.unpack = true;
    HttpResponse r = fetch(packed);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(*r.body, "{\"a\":1}");

    // The transfer itself succeeds here; the answer fails because the body cannot be unpacked.
    HttpRequest bad = get(server_.url() + "/plain.zip");
    bad.unpack = true;
    EXPECT_FALSE(fetch(bad).ok());
}

TEST_F(HttpClientTest, CallbackOfAGoneOwnerIsNotCalled) {
    int calls = 0;
    auto owner = std::make_shared<int>(0);
    auto kept = std::make_shared<int>(0);
    // The client may hold the owner only weakly. The steps of 1 and 10 show which callback ran: 10
    // means just the kept one, 11 would mean both.
    client_.send(
        get(server_.url() + "/hello.txt"), [&](const HttpResponse&) { ++calls; }, owner);
    client_.send(
        get(server_.url() + "/hello.txt"), [&](const HttpResponse&) { calls += 10; }, kept);
    // The owner goes before the first pump, while its request is still pending. That request must
    // still finish, or pending() would not reach 0.
    owner.reset();
    pumpUntilIdle();
    EXPECT_EQ(calls, 10);
}

TEST_F(HttpClientTest, ManyRequestsEachAnswerOnce) {
    std::vector<int> calls(20, 0);
    for (int i = 0; i < 20; ++i) {
        std::string path = i % 2 ? "/hello.txt" : "/status/404";
        // The index is captured by value, since the loop has moved on by the time the callback
        // runs.
        client_.send(get(server_.url() + path), [&calls, i](const HttpResponse&) { ++calls[i]; });
    }
    pumpUntilIdle();
    for (int c : calls) EXPECT_EQ(c, 1);
}

TEST(HttpClientTlsTest, AnUntrustedCertificateFailsTheRequest) {
    test::TempDir root;
    test::writeFile(root / "hello.txt", "hello");
    // With true the server speaks TLS, using a certificate the client has no reason to trust.
    test::HttpTestServer server(root.path(), true);
    CurlHttpClient client;
    int calls = 0;
    HttpResponse answer;
    HttpRequest request;
    request.url = server.url() + "/hello.txt";
    client.send(request, [&](const HttpResponse& r) {
        ++calls;
        answer = r;
    });
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (client.pending() > 0 && std::chrono::steady_clock::now() < end) client.pump(0.05);
    ASSERT_EQ(calls, 1);
    EXPECT_FALSE(answer.ok());
    // Looking for this word tells a refused certificate from other failures, such as a lost
    // connection.
    EXPECT_NE(answer.error.find("certificate"), std::string::npos) << answer.error;
}

}  // namespace
}  // namespace acre
