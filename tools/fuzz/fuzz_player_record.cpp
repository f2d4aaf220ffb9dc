// Fuzzes the player record as a start reads it: the stored copy (part 1) and the host's copy
// (part 2) go through InitGameData's decode and choice, and the record chosen is encoded as a
// save stores it, twice. A second start from that text must encode to the same text.
#include <memory>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "framework/manager/EventManager.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Service.h"
#include "platform/SqlitePreferences.h"

using namespace acre;

namespace {

// A start with `stored` under "GameData" and the host's copy `host`; the profile stays.
ProfileGame& start(const std::string& stored, const std::string& host) {
    Preferences& prefs =
        Service<Preferences>::install(std::make_unique<SqlitePreferences>(":memory:"));
    if (!stored.empty()) prefs.setString(ProfileGame::kGameDataKey, stored);
    Service<EventManager>::reset();
    Profile::reset();
    ProfileGame& game = Profile::Game();
    game.InitGameData(host);
    return game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::setStderr(false);
    static ManualClock& clock =
        Service<Clock>::install(std::make_unique<ManualClock>(1767225600.0));
    clock.set(1767225600.0);
    auto input = fuzz::parts(data, size, 2);
    ProfileGame& first = start(input[0], input[1]);
    const std::string text = first.encodeRecord();
    if (first.encodeRecord() != text) fuzz::fail("encoding changed the record in memory");

    ProfileGame& again = start(text, "");
    if (again.encodeRecord() != text)
        fuzz::fail("the record saved does not read back the same: " + text);
    return 0;
}
