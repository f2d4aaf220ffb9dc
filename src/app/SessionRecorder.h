// `acre --record FILE`: the session as a play script. Every tap, Back and developer key is a
// line, with the game time waited before it, under a first line of the clock, seed and frame
// the session started from; when the session ends the last lines check the player record's
// balances, so that `acre --headless --script FILE` replays it and fails where it differs. The
// browser has no file to give the tester: its page downloads `script()`, the session so far.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/InputEvent.h"

namespace acre {

class SessionRecorder {
  public:
    // Opens FILE (logged when it cannot be written: the session then goes unrecorded). `args`
    // are the options the replay needs besides the clock and the seed (the frame, --host-sim).
    SessionRecorder(const std::string& path, double startClock, uint64_t seed,
                    const std::string& args);
    bool recording() const { return out_.is_open(); }

    // A press and its release are one tap where the press was; moves are not replayed.
    void pointer(const PointerEvent& e);
    void key(const KeyEvent& e);
    // The time since the last line and the checks of the record's balances (`recordJson`, the
    // record as stored).
    void finish(const std::string& recordJson);
    // The session so far as a whole play script: its lines, the time since the last one and
    // the checks of the record as it stands (`recordJson`). The recording goes on.
    std::string script(const std::string& recordJson) const;

  private:
    // The wait since the last line, written before a tap or a key.
    void waitLine();
    // Writes a line to the file and keeps it for script().
    void put(const std::string& line);
    // The wait since the last line (empty when none), as the replay steps it.
    std::string waitSince(double t) const;
    // The check lines of the record's balances (a comment when it cannot be read).
    std::string checks(const std::string& recordJson) const;

    std::ofstream out_;
    std::string lines_;
    std::string path_;
    double last_;
    float downX_ = 0, downY_ = 0;
    int downId_ = 0;
    bool down_ = false, finished_ = false;
};

}  // namespace acre
