// The browser build has no film decoder of its own yet.
#include "engine/NoVideoPlayer.h"

namespace acre {

std::unique_ptr<VideoPlayer> makeVideoPlayer(Renderer&, bool) {
    return std::make_unique<NoVideoPlayer>();
}

}  // namespace acre
