// The game entry: runs the framework bootstrap once the launcher hands over, then creates the
// layered root scene, whose construction opens the main screen through the window manager,
// and puts it into the UI root below the loading view.
#pragma once

#include <functional>

#include "framework/Display.h"

namespace acre {

class GRoot;
class GameScene;

class GameClient {
  public:
    // Publishes the display metrics of `design` (with the notch height of the native utility
    // extension) and the global registries in their fixed order, counts the modal wait on
    // `root`, stores `hideLoadingCallback` on the window manager, and inserts a new GameScene
    // into `root` at index 0. The behaviour classes of src/view must be registered before.
    static GameScene& start(GRoot& root, DesignSize design,
                            std::function<void()> hideLoadingCallback);
};

}  // namespace acre
