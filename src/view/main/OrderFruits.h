// What the order views read of an order: the fruits it asks for, as fruit slot records
// {"plantId", "needNum"} in the order's own sequence, and how many of a fruit the warehouse
// holds.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

namespace acre {

// The fruits of the order `dutyId` from its Plant and Numbers lists ("10001|10002", "3|5").
// Empty (logged) when the order has no row or its lists are not whole numbers of one length.
std::vector<nlohmann::json> orderFruits(int64_t dutyId);

// The fruit of `plantId` in the warehouse (0 when no place grows it).
int64_t ownedFruit(int64_t plantId);

}  // namespace acre
