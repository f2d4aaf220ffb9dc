/*
 * Turns down each play request with a log line and false, without calling onEvent, and supplies
 * the default player.
 */
#include "engine/NoVideoPlayer.h"

#include "platform/Log.h"

namespace acre {

bool NoVideoPlayer::play(const std::string& path, const Layout&, std::function<void(Event)>) {
    Log::info("video: no video player in this build; not playing {}", path);
    return false;
}

std::unique_ptr<VideoPlayer> VideoPlayer::makeDefault() {
    return std::make_unique<NoVideoPlayer>();
}

}  // namespace acre
