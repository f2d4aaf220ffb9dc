// `acre --record FILE`: the session as a play script. Every tap, Back and developer key is a
// line, with the game time waited before it, under a first line of the clock, seed and frame
// the session started from; when the session ends the last lines check the player record's
// balances, so that `acre --headless --script FILE` replays it and fails where it differs.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/InputEvent.h"

namespace acre {

class SessionRecorder {
  public:
    // Opens FILE (logged when it cannot be written: the session then goes unrecorded).
    SessionRecorder(const std::string& path, double startClock, uint64_t seed, int frameWidth,
                    int frameHeight);
    bool recording() const { return out_.is_open(); }

    // A press and its release are one tap where the press was; moves are not replayed.
    void pointer(const PointerEvent& e);
    void key(const KeyEvent& e);
    // The time since the last line and the checks of the record's balances (`recordJson`, the
    // record as stored).
    void finish(const std::string& recordJson);

  private:
    void waitLine();

    std::ofstream out_;
    std::string path_;
    double last_;
    float downX_ = 0, downY_ = 0;
    int downId_ = 0;
    bool down_ = false, finished_ = false;
};

}  // namespace acre
