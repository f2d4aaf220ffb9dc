/*
 * Keeps one owned instance per key in a single map, which lookups by name and the typed accessors
 * share and reset empties.
 */
#include "model/profile/Profile.h"

#include <map>
#include <memory>
#include <string>

#include "model/profile/ProfileGame.h"
#include "model/profile/ProfileSound.h"
#include "platform/Log.h"

namespace acre {
namespace {

std::map<std::string, std::unique_ptr<ProfileBase>, std::less<>>& profiles() {
    // The transparent std::less<> lets find take a string_view without building a string.
    static std::map<std::string, std::unique_ptr<ProfileBase>, std::less<>> cache;
    return cache;
}

}  // namespace

ProfileBase* Profile::get(std::string_view key) {
    auto& cache = profiles();
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();
    std::unique_ptr<ProfileBase> made;
    if (key == "Game")
        made = std::make_unique<ProfileGame>();
    else if (key == "Sound")
        made = std::make_unique<ProfileSound>();
    if (!made) {
        Log::error("profile \"{}\" does not exist", key);
        return nullptr;
    }
    // Cached before its hooks run, so a hook that looks up the same key gets this instance instead
    // of making another.
    ProfileBase* profile = cache.emplace(std::string(key), std::move(made)).first->second.get();
    profile->addSlot();
    profile->init();
    return profile;
}

ProfileGame& Profile::Game() {
    return static_cast<ProfileGame&>(*get("Game"));
}

ProfileSound& Profile::Sound() {
    return static_cast<ProfileSound&>(*get("Sound"));
}

// Destroys the profiles, so pointers and references from earlier lookups dangle afterwards.
void Profile::reset() {
    profiles().clear();
}

}  // namespace acre
