// The shared enumerations. Their numbers are stored in the player record and select
// controller pages, so they never change.
#pragma once

namespace acre::Enum {

// State of a plot.
enum class PlaceType : int { Free = 1, GrowUp = 2, FallIll = 3, Mature = 4 };
// Kinds of daily rewarded-video use.
enum class PlantAdType : int { FreeSeeds = 1, Accelerator = 2, Cloud = 3, Box = 4 };
// Warehouse sections.
enum class Warehouse : int { Fruit = 1, Seed = 2, Accelerator = 3 };
// Actions of the main screen's bottom buttons, also the quest list's display mode.
enum class ButtonDownType : int {
    Turntable = 1,
    DailyBenefits = 2,
    ReceiveGoldCoins = 3,
    ReceiveAccelerator = 4,
};
// State of a daily quest.
enum class QuestState : int { NotFinished = 0, Available = 1, Received = 2 };

// The stored number of any of these.
template <class E>
constexpr int value(E e) {
    return static_cast<int>(e);
}

}  // namespace acre::Enum
