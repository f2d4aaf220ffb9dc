#include "app/SessionRecorder.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/Clock.h"
#include "platform/Log.h"

namespace acre {

namespace {

// What the replay checks at its end: the balances (coins, red envelopes, wheel tickets), the
// order reached and the warehouse. Times stored in the record are left out: a window's session
// replays to the frame, not to the microsecond.
constexpr const char* kCheckedFields[] = {
    "goldCoinNum", "redEnvelopes", "rotateTurntableCountData/count", "dutyID", "warehouseList"};

}  // namespace

SessionRecorder::SessionRecorder(const std::string& path, double startClock, uint64_t seed,
                                 int frameWidth, int frameHeight)
    : out_(path, std::ios::trunc), path_(path), last_(startClock) {
    if (!out_) {
        Log::error("record: cannot write {}; the session is not recorded", path);
        return;
    }
    out_ << fmt::format("# args: --clock {:.3f} --seed {} --frame {}x{}\n", startClock, seed,
                        frameWidth, frameHeight)
         << "# Recorded with acre --record: a session played by hand, replayed with --script.\n";
    out_.flush();
}

void SessionRecorder::waitLine() {
    const double t = now();
    // Whole frames, as the replay steps them.
    const double waited = std::round((t - last_) * 60) / 60;
    if (waited > 0) out_ << fmt::format("wait {:.3f}\n", waited);
    // The replay's tap or key runs one frame of its own.
    last_ = t + 1.0 / 60;
}

void SessionRecorder::pointer(const PointerEvent& e) {
    if (!recording()) return;
    // One finger at a time: a second one's press while the first is down is not a tap.
    if (e.type == PointerEvent::Type::Down && !down_) {
        down_ = true;
        downId_ = e.pointerId;
        downX_ = e.x;
        downY_ = e.y;
    } else if (e.type == PointerEvent::Type::Up && down_ && e.pointerId == downId_) {
        down_ = false;
        waitLine();
        out_ << fmt::format("tapxy {:.1f} {:.1f}\n", downX_, downY_);
        out_.flush();
    }
}

void SessionRecorder::key(const KeyEvent& e) {
    if (!recording()) return;
    const char* name = e.key == KeyEvent::Key::Back         ? "back"
                       : e.key == KeyEvent::Key::Overlay    ? "f3"
                       : e.key == KeyEvent::Key::Screenshot ? "f12"
                                                            : nullptr;
    if (!name) return;
    waitLine();
    out_ << "key " << name << "\n";
    out_.flush();
}

void SessionRecorder::finish(const std::string& recordJson) {
    if (!recording() || finished_) return;
    finished_ = true;
    waitLine();
    const auto record = nlohmann::json::parse(recordJson, nullptr, false);
    if (!record.is_object()) {
        Log::error("record: the player record cannot be read; {} ends without its checks", path_);
        return;
    }
    out_ << "# The record as the session left it.\n";
    for (const char* field : kCheckedFields) {
        const nlohmann::json::json_pointer at(std::string("/") + field);
        if (record.contains(at)) out_ << "check " << field << " " << record.at(at).dump() << "\n";
    }
    out_.flush();
    Log::info("record: the session is in {}", path_);
}

}  // namespace acre
