// The rules of one plot, readable without the record: when a plot is open or on sale, how an
// acceleration moves its growing plant, and the illness roll. The field's plots in the record,
// the place and plant tables and the pictures are the game profile's plot operations
// (ProfileGamePlots.cpp).
#pragma once

#include <cstdint>
#include <functional>

#include "model/Enum.h"

namespace acre {

class Random;

// A plot's stored state. "endTime" is when a growing plant ripens; a ripe or ill plot, and a
// plot harvested back to Free, keep the moment it ripened.
struct PlotState {
    Enum::PlaceType state = Enum::PlaceType::Free;
    double endTime = 0;
    bool operator==(const PlotState&) const = default;
};

namespace plots {

// Seconds one acceleration (an accelerator, or the rain cloud on every plot) takes off.
constexpr int64_t kAccelerationTime = 1200;

// A plot is open when its price is 0 or it was bought with coins.
bool isOpen(int64_t price, bool bought);
// A closed plot is on sale once the plot before it is open.
bool onSale(bool open, bool openBefore);
// The plot after one acceleration at `now`: a growing plant's end time moves
// kAccelerationTime earlier; when that is before now it ripens at once, ill when `ill()` says so
// (asked only then). An end time of exactly now still grows: the plot ripens on its next tick.
// A plot that is not growing is left as it is.
PlotState accelerated(const PlotState& plot, double now, const std::function<bool()>& ill);
// The illness roll: 6 chances in 20, each roll independent.
bool rollsIll(Random& random);

}  // namespace plots
}  // namespace acre
