// The shipped files the game cannot start without, checked before the hand-over: every
// configuration table, opened as the game reads it (size, checksum, layout, columns), and the
// UI packages of the first screen and of the tutorial over it. A game started on a broken one
// would run on empty rules (a farm without plots, harvests that pay nothing, and that saved)
// or never leave the loading view.
#pragma once

#include <optional>
#include <string>

namespace acre {

class GameFiles {
  public:
    // The first of them that cannot be read ("config/Farm_Plant.bin", "ui/Main/package.json"),
    // or nothing. The tables and packages it opens stay open for the game.
    static std::optional<std::string> firstUnreadable();
};

}  // namespace acre
