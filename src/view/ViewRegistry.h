// Registers every behaviour class of the screens with the view binding, by package and item
// name, so that the toolkit binds them when it creates their items. The app calls it once,
// before the game starts.
#pragma once

namespace acre {

void registerViews();

}  // namespace acre
