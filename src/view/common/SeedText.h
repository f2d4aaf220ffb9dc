// How the screens name a seed and say where it grows. A seed carries the place id of the one
// plot that grows it, and a prize may be a seed of a plot the player has not opened yet.
#pragma once

#include <cstdint>
#include <string>

namespace acre {

// "草莓种子".
std::string seedName(int64_t placeId);
// Where the seed grows: its plot, and while that plot is closed, the price that opens it.
std::string seedGrowsText(int64_t placeId);

}  // namespace acre
