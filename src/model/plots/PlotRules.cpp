/*
 * Decides the state of a single plot from values passed in, leaving the caller to store the
 * result.
 */
#include "model/plots/PlotRules.h"

#include "platform/Random.h"

namespace acre::plots {
using Enum::PlaceType;

bool isOpen(int64_t price, bool bought) {
    return price == 0 || bought;
}

bool onSale(bool open, bool openBefore) {
    return !open && openBefore;
}

PlotState accelerated(const PlotState& plot, double now, const std::function<bool()>& ill) {
    if (plot.state != PlaceType::GrowUp) return plot;
    const double endTime = plot.endTime - static_cast<double>(kAccelerationTime);
    // With an end time of 5000 the new one is 3800: at 3800 the plant still grows, at 4000 it
    // ripens and keeps 3800 as its end time.
    const PlaceType state = endTime >= now ? PlaceType::GrowUp
                            : ill()        ? PlaceType::FallIll
                                           : PlaceType::Mature;
    return {state, endTime};
}

bool rollsIll(Random& random) {
    return random.uniform(1, 20) > 14;
}

}  // namespace acre::plots
