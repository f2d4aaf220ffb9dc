// The order chain's rules over the order table (Farm_Duty), readable without the record: what
// an order asks for, and when the fruit in the warehouse fulfil it. The chain itself (the
// current order, its completion at a harvest, the payment) is the game profile's order
// operations (ProfileGameOrders.cpp); the order views show the same asks.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace acre::orders {

// One fruit an order asks for: the plant and how many of its fruit.
struct Ask {
    int64_t plantId = 0;
    int64_t amount = 0;
    bool operator==(const Ask&) const = default;
};

// The asks of an order from its Plant and Numbers columns ("10001|10002", "3|5"), in their
// order; nullopt when they are not two lists of whole numbers of one length.
std::optional<std::vector<Ask>> asksOf(std::string_view plants, std::string_view amounts);
// The asks of the order `dutyId`; nullopt for an id without a row or with broken lists (the
// caller logs what it then does).
std::optional<std::vector<Ask>> asksOf(int64_t dutyId);
// True when `have(plantId)` reaches every amount asked for.
bool fulfilled(const std::vector<Ask>& asks, const std::function<int64_t(int64_t)>& have);
// True when the order asks for fruit of `plantId`.
bool asksFor(const std::vector<Ask>& asks, int64_t plantId);

}  // namespace acre::orders
