// Saved records are a file format and a peer's (the host keeps the uploaded copy): a record
// read and written back without a change must be the very text it was. The fixtures in
// records/ are what real play stored (tests/model/records/collect makes them again from the
// play scripts): the local copy NAME.json, the host simulator's cloud copy NAME.host.json, the
// fresh record, and a host copy with fields and entries this version does not know.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "support/TestFiles.h"

namespace acre {
namespace {

using test::ProfileFixture;

std::filesystem::path recordsDir() {
    return std::filesystem::path(ACRE_SOURCE_DIR) / "tests/model/records";
}

std::vector<std::filesystem::path> fixtures() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(recordsDir()))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

constexpr std::string_view kStampKey = "\"saveTime\":";

// Where the "saveTime" number stands in a record's text: offset and length.
std::pair<size_t, size_t> stampIn(const std::string& text) {
    const size_t from = text.find(kStampKey) + kStampKey.size();
    return {from, text.find_first_of(",}", from) - from};
}

class RecordRoundTripTest : public ProfileFixture {
  protected:
    // Starts the game from `text` as the stored copy (`asHost` false) or as the host's answer,
    // then saves at the record's own "saveTime". A save is stamped just after the loaded
    // record's stamp, so that is the one change: both the stored text and the upload must be
    // `text` with that stamp.
    void expectRoundTrip(const std::string& text, bool asHost) {
        const std::string where = asHost ? "as the host copy" : "as the stored copy";
        const double saveTime = nlohmann::json::parse(text).value("saveTime", 0.0);
        clock->set(saveTime);
        prefs->remove(ProfileGame::kGameDataKey);
        if (!asHost) prefs->setString(ProfileGame::kGameDataKey, text);
        Profile::reset();
        uploads.clear();
        game().setSendMessage([this](const std::string& sent) { uploads.push_back(sent); });
        game().InitGameData(asHost ? text : "");
        EXPECT_EQ(game().encodeRecord(), text) << where << ", read";
        if (saveTime <= 0) return;  // a save stamps a time after 0: the text cannot stay
        game().UpdateGameData(true);
        const std::string saved = prefs->getString(ProfileGame::kGameDataKey, "");
        EXPECT_GT(nlohmann::json::parse(saved)["saveTime"].get<double>(), saveTime) << where;
        std::string expected = text;
        const auto [at, length] = stampIn(text);
        const auto [savedAt, savedLength] = stampIn(saved);
        expected.replace(at, length, saved, savedAt, savedLength);
        EXPECT_EQ(saved, expected) << where << ", saved";
        ASSERT_EQ(uploads.size(), 1u) << where;
        EXPECT_EQ(uploads.front(), expected) << where << ", uploaded";
    }
};

TEST_F(RecordRoundTripTest, SavedRecordsReadAndWriteBackToTheSameText) {
    const auto files = fixtures();
    ASSERT_GE(files.size(), 3u) << "no fixtures in " << recordsDir();
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string text = test::readFile(file);
        ASSERT_FALSE(text.empty());
        expectRoundTrip(text, false);
        expectRoundTrip(text, true);
    }
}

TEST_F(RecordRoundTripTest, ANewPlayersRecordIsTheFreshFixture) {
    game().InitGameData("");
    EXPECT_EQ(game().encodeRecord(), test::readFile(recordsDir() / "fresh.json"));
}

}  // namespace
}  // namespace acre
