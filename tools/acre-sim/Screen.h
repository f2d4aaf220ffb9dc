// What a player sees of the farm: the balances, the field's plots with their buttons and
// countdowns, the warehouse counts, the video offers with their views left, the wheel's
// tickets and the quest list. A policy decides from this alone, never from the record; it is
// read afresh at each question through the game profile's reading operations, the ones the
// screens ask.
#pragma once

#include <cstdint>
#include <vector>

#include "model/Enum.h"

namespace acre::sim {

struct PlotView {
    int64_t placeId = 0;
    bool open = false;
    bool onSale = false;   // closed, and the plot before it open: the buy button shows
    int64_t price = 0;     // the buy button's price
    int64_t sowPrice = 0;  // the coins button of the sowing popup
    Enum::PlaceType state = Enum::PlaceType::Free;
    double secondsLeft = 0;  // the growing plot's countdown (0 or less: ripe on sight)
    int64_t seeds = 0;       // seeds of this plot in the warehouse
};

class Screen {
  public:
    int64_t coins() const;
    int64_t redEnvelopes() const;  // tenths of a yuan, as the balance widget's source
    int64_t accelerators() const;
    // The "(剩余N次)" of a video offer.
    int64_t viewsLeft(Enum::PlantAdType kind) const;
    int64_t tickets() const;
    bool inTutorial() const;
    // The field's plots, in field order.
    const std::vector<int64_t>& places() const;
    PlotView plot(int64_t placeId) const;
    // The sowing popup of the plot shows the free (video) button.
    bool freeSowing(int64_t placeId) const;
    Enum::QuestState questState(int64_t questId) const;
    const std::vector<int64_t>& quests() const;
    // Seconds until the timed quest can be claimed again.
    double timedQuestWait() const;

  private:
    mutable std::vector<int64_t> places_;
};

}  // namespace acre::sim
