/*
 * Answers the game's host calls on the desktop. Most answers are the loop-back's own, some with
 * fields changed, and go to deliverAnswer() before call() returns; a rewarded video is answered
 * later. Two members tell which kind of video runs, filmPlaying_ for the film and videoEnds_ for
 * the countdown, and startVideo() starts nothing while either is set. Uploads and the "initSdk"
 * answer share the file at cloudPath(), so a record stored in one run comes back at the next
 * start.
 */
#include "app/HostSimulator.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "framework/manager/SdkManager.h"
#include "framework/video/VideoPlayerUtil.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/LoopbackTransport.h"
#include "platform/Service.h"

namespace acre {
namespace {

using json = nlohmann::json;

// Starts from the method's normal answer so that the reply keeps its other fields, then overwrites
// "ret" with 1 and "msg" with the reason.
json refusal(std::string_view method, const std::string& why) {
    json answer = LoopbackTransport::answerFor(method);
    answer["ret"] = 1;
    answer["msg"] = why;
    return answer;
}

}  // namespace

HostSimulator::HostSimulator(double videoSeconds) : videoSeconds_(videoSeconds) {}

std::string HostSimulator::cloudPath() {
    return Service<FileSystem>::get().getWritablePath() + "host-sim/cloud.json";
}

HostReply HostSimulator::call(const std::string& method, const json& args) {
    json answer;
    if (method == "initSdk") {
        answer = answerInit();
    } else if (method == SdkManager::ACTIONS::CGGameInfo) {
        answer = answerUpload(args);
    } else if (method == SdkManager::ACTIONS::OpenWindow) {
        answer = answerWindow(args);
    } else if (method == "onBackPressed") {
        // A phone host decides what Back does at the game's root (leave, or ask first).
        hostWindow_ = method;
        answer = LoopbackTransport::answerFor(method);
    } else if (method == "showRewardVideoAd") {
        // The answer comes from filmClosed() or endVideo(), so this branch must return before the
        // deliverAnswer() below, which would send an empty answer.
        startVideo();
        return {true, std::nullopt};
    } else {
        answer = LoopbackTransport::answerFor(method);
    }
    deliverAnswer(answer.dump());
    return {true, std::nullopt};
}

json HostSimulator::answerInit() const {
    json answer = LoopbackTransport::answerFor("initSdk");
    const std::string path = cloudPath();
    std::string copy;
    // With an error code status() does not throw. A missing file skips the block below: `copy`
    // stays empty and the host is still ready. A folder at this path exists but is no regular
    // file, so it counts as unreadable.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::exists(status)) {
        auto contents = std::filesystem::is_regular_file(status)
                            ? Service<FileSystem>::get().getContents(path)
                            : std::nullopt;
        if (!contents) {
            // Starting as a host without a copy would let the next upload replace the file.
            Log::error("host-sim: cloud copy {} cannot be read: the host is not ready", path);
            answer["result"] = false;
            return answer;
        }
        copy = std::move(*contents);
        // Handed on as it is: what the game does with a broken copy is the game's to show.
        if (json parsed = json::parse(copy, nullptr, false); !parsed.is_object()) {
            // Parsing without exceptions yields a discarded value for bad text, so broken JSON, an
            // empty file and a JSON array all end here, and the start goes on.
            Log::warn("host-sim: cloud copy {} is not a JSON object", path);
        }
    }
    Log::info("host-sim: ready, cloud copy of {} bytes", copy.size());
    answer["result"] = true;
    answer["message"] = copy;
    return answer;
}

json HostSimulator::answerUpload(const json& args) const {
    const std::string method(SdkManager::ACTIONS::CGGameInfo);
    auto message = args.find("message");
    if (message == args.end() || !message->is_string()) {
        Log::error("host-sim: {} without a message text, nothing stored", method);
        return refusal(method, "no message");
    }
    // The normal answer goes out only after the write has reported success. A missing or non-text
    // "message" was refused above, before the file is touched, so the earlier copy stays.
    if (!Service<FileSystem>::get().writeFileAtomic(cloudPath(), message->get<std::string>())) {
        return refusal(method, "cloud copy not stored");
    }
    return LoopbackTransport::answerFor(method);
}

json HostSimulator::answerWindow(const json& args) {
    const std::string method(SdkManager::ACTIONS::OpenWindow);
    auto win = args.find("winName");
    // A missing or non-text winName becomes an empty name and goes through the same check as a
    // wrong one.
    const std::string name = win != args.end() && win->is_string() ? win->get<std::string>() : "";
    if (!SdkManager::WINDOWS::contains(name)) {
        Log::warn("host-sim: no host window named \"{}\"", name);
        return refusal(method, "unknown window: " + name);
    }
    Log::info("host-sim: host window {}", name);
    // Set only after the name has passed, so a refused call leaves the window shown before in
    // place.
    hostWindow_ = name;
    json answer = LoopbackTransport::answerFor(method);
    answer["winName"] = name;
    return answer;
}

void HostSimulator::startVideo() {
    if (videoEnds_ || filmPlaying_) {
        Log::warn("host-sim: a rewarded video is already playing");
        return;
    }
    if (VideoPlayerUtil::play(
            kFilm, [this] { filmClosed(); }, true, kSkipAfterSeconds)) {
        // Set only once play() has returned true. A close handler that runs for a film that never
        // started finds it false and returns, so the countdown's answer is the only one.
        filmPlaying_ = true;
        Log::info("host-sim: rewarded video {}", kFilm);
        return;
    }
    // No film to be had: the countdown. The film's close handler above still comes.
    videoEnds_ = now() + videoSeconds_;
    Log::info("host-sim: rewarded video of {:.1f} s", videoSeconds_);
}

void HostSimulator::filmClosed() {
    if (!filmPlaying_) return;  // the countdown's road
    // Cleared before the answer goes out, or a next video asked for in reply would be turned down
    // by startVideo().
    filmPlaying_ = false;
    const bool watched = Service<VideoPlayer>::get().lastEnd() == VideoPlayer::Event::Completed;
    Log::info("host-sim: rewarded video {}", watched ? "watched" : "skipped: no reward");
    const std::string method = "showRewardVideoAd";
    deliverAnswer(
        (watched ? LoopbackTransport::answerFor(method) : refusal(method, "video skipped")).dump());
}

void HostSimulator::update() {
    // Started at 100.0 with 5 seconds, the countdown ends at 105.0: a frame at 104.9 does nothing,
    // the first one at or after 105.0 sends the answer.
    if (videoEnds_ && now() >= *videoEnds_) endVideo();
}

std::optional<double> HostSimulator::videoSecondsLeft() const {
    if (!videoEnds_) return std::nullopt;
    // Past the end time but before the next update() the difference is negative, -0.02 at 105.02
    // for an end at 105.0; it is given as 0.
    return std::max(0.0, *videoEnds_ - now());
}

void HostSimulator::skipVideo() {
    // A skip after the countdown has ended, or while the film plays, finds no end time and sends
    // no second answer.
    if (videoEnds_) endVideo();
}

void HostSimulator::endVideo() {
    // Cleared first: the reward callback may ask for the next video.
    videoEnds_.reset();
    deliverAnswer(LoopbackTransport::answerFor("showRewardVideoAd").dump());
}

}  // namespace acre
