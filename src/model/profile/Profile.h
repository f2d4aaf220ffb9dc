// The lazy registry of profiles by key: "Game" (the player record) and "Sound". The first
// lookup of a key makes the profile, runs its addSlot and then its init, and caches it for
// the rest of the process.
#pragma once

#include <string_view>

#include "model/profile/ProfileBase.h"

namespace acre {

class ProfileGame;
class ProfileSound;

class Profile {
  public:
    // The profile of `key`, or nullptr (logged) for a key other than "Game" and "Sound".
    static ProfileBase* get(std::string_view key);
    static ProfileGame& Game();
    static ProfileSound& Sound();
    // Forgets every profile, so the next lookup starts afresh (tests).
    static void reset();
};

}  // namespace acre
