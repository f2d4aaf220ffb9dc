/*
 * Turns an order's two text columns into plant and amount pairs and checks them against a stock
 * lookup passed in by the caller. asksOf(dutyId) fetches the columns, splitNumbers parses each
 * one, and the two lists are paired by position. One bad part voids the whole order, since a
 * shortened list could be fulfilled with too little fruit.
 */
#include "model/orders/OrderRules.h"

#include <algorithm>
#include <charconv>

#include "model/cfg2profile/Cfg2Profile.h"
#include "model/cfg2profile/auto/Cfg2Profile_Farm_Duty.h"

namespace acre::orders {
namespace {

// The whole numbers of a text like "10001|10002"; nullopt when any part is not one.
std::optional<std::vector<int64_t>> splitNumbers(std::string_view text) {
    std::vector<int64_t> out;
    const char* pos = text.data();
    const char* end = pos + text.size();
    for (;;) {
        int64_t value = 0;
        auto [next, error] = std::from_chars(pos, end, value);
        // A part must be a number that fits and must end at '|' or at the end of the text. An
        // empty part fails too, so "", "3||5" and "3|" all give nullopt.
        if (error != std::errc() || (next != end && *next != '|')) return std::nullopt;
        out.push_back(value);
        if (next == end) return out;
        // Steps over the '|'. After a trailing one, pos equals end and the next parse fails on the
        // empty part.
        pos = next + 1;
    }
}

}  // namespace

std::optional<std::vector<Ask>> asksOf(std::string_view plants, std::string_view amounts) {
    const auto plantIds = splitNumbers(plants);
    const auto counts = splitNumbers(amounts);
    // "10001|10002" with "3" is refused here, because the second plant would have no amount.
    if (!plantIds || !counts || plantIds->size() != counts->size()) return std::nullopt;
    std::vector<Ask> asks;
    for (size_t i = 0; i < plantIds->size(); ++i) asks.push_back({(*plantIds)[i], (*counts)[i]});
    return asks;
}

std::optional<std::vector<Ask>> asksOf(int64_t dutyId) {
    auto& table = cfgTable<Cfg2Profile_Farm_Duty>();
    if (!table.getRowData(dutyId)) return std::nullopt;
    return asksOf(table.getPlant(dutyId), table.getNumbers(dutyId));
}

bool fulfilled(const std::vector<Ask>& asks, const std::function<int64_t(int64_t)>& have) {
    // An empty list would count as fulfilled, but asksOf does not produce one: splitNumbers
    // returns at least one number or nullopt.
    return std::all_of(asks.begin(), asks.end(),
                       [&have](const Ask& ask) { return have(ask.plantId) >= ask.amount; });
}

bool asksFor(const std::vector<Ask>& asks, int64_t plantId) {
    return std::any_of(asks.begin(), asks.end(),
                       [plantId](const Ask& ask) { return ask.plantId == plantId; });
}

}  // namespace acre::orders
