/*
 * Both calls write one info line and touch no game state.
 */
#include "framework/HostGlobals.h"

#include "platform/Log.h"

namespace acre {

void onBackPressed() {
    Log::info("host: back pressed");
}

void onVolumeChange(std::string_view changeType) {
    Log::info("host: volume change {}", changeType);
}

}  // namespace acre
