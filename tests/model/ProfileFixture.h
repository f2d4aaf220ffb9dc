// A clean world for player-record tests: manual clock, in-memory preferences, a fresh bus and
// profile registry, and a recorder standing in for the host upload.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/manager/EventManager.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "model/profile/RecordWriter.h"
#include "platform/Clock.h"
#include "platform/Preferences.h"
#include "platform/Service.h"
#include "platform/SqlitePreferences.h"

namespace acre::test {

class ProfileFixture : public ::testing::Test {
  protected:
    // 2026-01-01 08:00 in Asia/Shanghai.
    static constexpr double kStart = 1767225600.0;

    void SetUp() override {
        clock = &Service<Clock>::install(std::make_unique<ManualClock>(kStart));
        prefs = &Service<Preferences>::install(std::make_unique<SqlitePreferences>(":memory:"));
        Service<EventManager>::reset();
        Profile::reset();
        game().setSendMessage([this](const std::string& text) { uploads.push_back(text); });
    }
    void TearDown() override {
        Profile::reset();
        Service<EventManager>::reset();
        Service<Preferences>::reset();
        Service<Clock>::reset();
    }

    ProfileGame& game() { return Profile::Game(); }
    nlohmann::json stored() {
        return nlohmann::json::parse(prefs->getString(ProfileGame::kGameDataKey, "null"));
    }
    // Starts the game again with `record` as the stored copy, read as a start reads it.
    void startFrom(const nlohmann::json& record) {
        prefs->setString(ProfileGame::kGameDataKey, record.dump());
        Profile::reset();
        game().setSendMessage([this](const std::string& text) { uploads.push_back(text); });
        game().InitGameData("");
    }
    // The record in memory, as it would be stored.
    nlohmann::json current() { return nlohmann::json::parse(game().encodeRecord()); }
    // A record as it is stored (an empty integer-keyed map "{}").
    static nlohmann::json storedForm(const nlohmann::json& record) {
        std::string text;
        writeRecord(record, text);
        return nlohmann::json::parse(text);
    }

    ManualClock* clock = nullptr;
    Preferences* prefs = nullptr;
    std::vector<std::string> uploads;
};

}  // namespace acre::test
