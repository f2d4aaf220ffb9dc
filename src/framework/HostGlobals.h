// Entry points the host app may call on the game; the game only notes them in the log.
#pragma once

#include <string_view>

namespace acre {

void onBackPressed();
void onVolumeChange(std::string_view changeType);

}  // namespace acre
