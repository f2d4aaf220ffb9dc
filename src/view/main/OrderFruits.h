// What the order views read of an order: the fruits it asks for, as fruit slot records
// {"plantId", "needNum"} in the order's own sequence, and how one such fruit is shown: its
// picture and the warehouse's count of it against the amount asked for.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace acre {

class GLoader;
class GProgressBar;

// The fruits of the order `dutyId` from its Plant and Numbers lists ("10001|10002", "3|5").
// Empty (logged) when the order has no row or its lists are not whole numbers of one length.
std::vector<nlohmann::json> orderFruits(int64_t dutyId);

struct FruitProgress {
    int64_t plantId = 0;
    int64_t need = 0;
    int64_t owned = 0;  // the warehouse's fruit of the plant (0 when no place grows it)
};

// Reads a fruit slot record and shows the fruit's picture in `picture` and the amount owned
// out of the amount needed on `bar`.
FruitProgress showFruitProgress(const nlohmann::json& record, GLoader& picture, GProgressBar& bar);

}  // namespace acre
