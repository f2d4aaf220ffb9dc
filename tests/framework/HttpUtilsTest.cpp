/*
 * Runs HttpUtils against a local test server through the curl client, checking what callbacks
 * receive for good, refused and undecodable answers. Requests are queued first and their callbacks
 * run while pumpUntilIdle() pumps the shared HttpClient, so results are checked after pumping. The
 * files served are written by the fixture's constructor.
 */
#include "framework/http/HttpUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/CurlHttpClient.h"
#include "platform/Log.h"
#include "platform/Service.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"
#include "support/TestFiles.h"

namespace acre {
namespace {

class HttpUtilsTest : public ::testing::Test {
  protected:
    HttpUtilsTest() : server_(root_.path()) {
        Service<HttpClient>::install(std::make_unique<CurlHttpClient>());
        test::writeFile(root_ / "list.json", "[1, 2, {\"a\": \"b\"}]");
        test::writeFile(root_ / "text.txt", "not json {");
        test::writeFile(root_ / "deep.json", std::string(100000, '[') + std::string(100000, ']'));
    }
    ~HttpUtilsTest() override { Service<HttpClient>::reset(); }

    // The 20 second limit turns a request that never finishes into a failed check instead of a
    // hanging run.
    void pumpUntilIdle() {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        HttpClient& client = Service<HttpClient>::get();
        while (client.pending() > 0 && std::chrono::steady_clock::now() < end) client.pump(0.05);
    }

    LogCapture log_;
    test::TempDir root_;
    // Declared after root_ because its constructor takes root_'s path, and members are built in
    // the order of declaration.
    test::HttpTestServer server_;
};

TEST_F(HttpUtilsTest, GetAndPostCallOncePerRequestWithTheTextOrNothing) {
    // Status 206 still delivers its text while 207 already gives nothing, as do 304, 404 and 500.
    struct Case {
        bool post;
        std::string path;
        std::string data;
        std::optional<std::string> expected;
    } cases[] = {
        {false, "/text.txt", "", "not json {"},     {false, "/status/206", "", "status 206"},
        {false, "/status/207", "", std::nullopt},   {false, "/status/304", "", std::nullopt},
        {false, "/missing", "", std::nullopt},      {true, "/echo", "k=v", "k=v"},
        {true, "/status/500", "k=v", std::nullopt},
    };
    std::vector<std::vector<std::optional<std::string>>> got(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The index is copied, since the callback runs after the loop has moved on; `got` has its
        // full size beforehand and is shared by reference.
        auto record = [&got, i](const std::optional<std::string>& text) { got[i].push_back(text); };
        const Case& c = cases[i];
        if (c.post) {
            HttpUtils::post(server_.url() + c.path, record, c.data);
        } else {
            HttpUtils::get(server_.url() + c.path, record, c.data);
        }
    }
    pumpUntilIdle();
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Checks the number of calls before the value, so a callback run twice fails as surely as
        // one not run.
        ASSERT_EQ(got[i].size(), 1u) << cases[i].path;
        EXPECT_EQ(got[i][0], cases[i].expected) << cases[i].path;
    }
}

TEST_F(HttpUtilsTest, GetJsonPassesTheDecodedRecordOrNothing) {
    std::vector<std::optional<nlohmann::json>> list, text, missing, deep;
    HttpUtils::getJSON(server_.url() + "/list.json",
                       [&](const std::optional<nlohmann::json>& r) { list.push_back(r); });
    HttpUtils::getJSON(server_.url() + "/text.txt",
                       [&](const std::optional<nlohmann::json>& r) { text.push_back(r); });
    HttpUtils::getJSON(server_.url() + "/missing",
                       [&](const std::optional<nlohmann::json>& r) { missing.push_back(r); });
    HttpUtils::getJSON(server_.url() + "/deep.json",
                       [&](const std::optional<nlohmann::json>& r) { deep.push_back(r); });
    // Opened before pumping, because the answers are decoded, and the refusal logged, while the
    // client is pumped.
    LogCapture log;
    pumpUntilIdle();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], nlohmann::json::parse("[1, 2, {\"a\": \"b\"}]"));
    ASSERT_EQ(text.size(), 1u);
    EXPECT_FALSE(text[0]);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_FALSE(missing[0]);
    ASSERT_EQ(deep.size(), 1u);
    // The 100000 brackets balance, so the text is valid JSON and it is the nesting limit of 64
    // that refuses it.
    EXPECT_FALSE(deep[0]);
    EXPECT_TRUE(log.contains("deep.json: the answer is nested deeper than 64 levels"));
}

TEST_F(HttpUtilsTest, AnOwnerThatWentAwayGetsNoCall) {
    int calls = 0;
    auto owner = std::make_shared<int>(1);
    HttpUtils::get(
        server_.url() + "/text.txt", [&](const std::optional<std::string>&) { ++calls; }, "",
        owner);
    // The last owner goes while the request is still waiting. A request holding its own strong
    // reference would keep it alive, and the callback would run.
    owner.reset();
    pumpUntilIdle();
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace acre
