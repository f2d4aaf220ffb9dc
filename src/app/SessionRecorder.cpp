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
                                 const std::string& args)
    : out_(path, std::ios::trunc), path_(path), last_(startClock) {
    if (!out_) {
        Log::error("record: cannot write {}; the session is not recorded", path);
        return;
    }
    put(fmt::format("# args: --clock {:.3f} --seed {} {}\n", startClock, seed, args));
    put("# Recorded with acre --record: a session played by hand, replayed with --script.\n");
}

void SessionRecorder::put(const std::string& line) {
    out_ << line;
    out_.flush();
    lines_ += line;
}

std::string SessionRecorder::waitSince(double t) const {
    // Whole frames, as the replay steps them.
    const double waited = std::round((t - last_) * 60) / 60;
    return waited > 0 ? fmt::format("wait {:.3f}\n", waited) : std::string();
}

void SessionRecorder::waitLine() {
    const double t = now();
    put(waitSince(t));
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
        put(fmt::format("tapxy {:.1f} {:.1f}\n", downX_, downY_));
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
    put(fmt::format("key {}\n", name));
}

std::string SessionRecorder::checks(const std::string& recordJson) const {
    const auto record = nlohmann::json::parse(recordJson, nullptr, false);
    if (!record.is_object()) {
        Log::error("record: the player record cannot be read; {} ends without its checks", path_);
        return "# The player record could not be read: no checks.\n";
    }
    std::string out = "# The record as the session left it.\n";
    for (const char* field : kCheckedFields) {
        const nlohmann::json::json_pointer at(std::string("/") + field);
        if (record.contains(at)) out += fmt::format("check {} {}\n", field, record.at(at).dump());
    }
    return out;
}

void SessionRecorder::finish(const std::string& recordJson) {
    if (!recording() || finished_) return;
    finished_ = true;
    waitLine();
    put(checks(recordJson));
    Log::info("record: the session is in {}", path_);
}

std::string SessionRecorder::script(const std::string& recordJson) const {
    if (!recording()) return {};
    return lines_ + waitSince(now()) + checks(recordJson);
}

}  // namespace acre
