// The warehouse of the player record: sections (fruit, seeds, accelerators) of items, each an
// id and an amount. It keeps every item's stored text and makes again only the texts of the
// items that change, so that the save after one item changed costs by that item, not by the
// size of the warehouse (a long-played record holds thousands).
//
// Stored, the warehouse is an integer-keyed map of sections (IntKeyMap's form: an absent
// section is null, an empty one and an empty warehouse "{}"), each section a list of
// {"id", "num"} objects. An item keeps the fields it was loaded with, known or not, and the
// text they were written in, until its amount changes.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "model/Enum.h"

namespace acre {

struct WarehouseItem {
    int64_t id = 0;
    int64_t num = 0;  // always above 0: an item that reaches 0 goes
    bool operator==(const WarehouseItem&) const = default;
};

class WarehouseRecord {
  public:
    // A new player's stock: 3 seeds each of the first two places, 5 accelerators.
    static WarehouseRecord fresh();
    // From the record's "warehouseList" as ProfileGame::sanitize leaves it: sections in
    // IntKeyMap's in-memory form, items with a numeric "id" and a whole "num" above 0.
    explicit WarehouseRecord(const nlohmann::json& sanitized);

    // The items of a section, in stored order. A section absent until now is added, empty
    // (it is then stored "{}"), as an earlier version did; a section number outside
    // 1..IntKeyMap::kMaxKey is logged and reads as empty.
    const std::vector<WarehouseItem>& items(Enum::Warehouse section);
    // The amount of the last item with `id`, or 0.
    int64_t amount(Enum::Warehouse section, int64_t id);
    // Adds `change` (saturated into 0..2^53) to the last item with `id`, appending it when
    // absent and the change is above 0, removing it when it reaches 0. Taking from an absent
    // item stores nothing (logged). False when nothing changed.
    bool add(Enum::Warehouse section, int64_t id, int64_t change);

    // Appends the stored text of the warehouse (the value, without its key) to `out`.
    void appendText(std::string& out) const;
    // The stored value as JSON.
    nlohmann::json toJson() const;

  private:
    struct Kept {
        nlohmann::json value;  // the item as loaded or last changed, unknown fields too
        std::string text;      // its stored text
    };
    struct Section {
        std::vector<WarehouseItem> items;
        std::vector<Kept> kept;  // one per item, in the same order
    };
    WarehouseRecord() = default;
    Section* section(Enum::Warehouse which);

    // Index key-1 holds section `key`; nullopt for an absent section. No trailing nullopt.
    std::vector<std::optional<Section>> sections_;
    Section scratch_;  // what a section number out of range reads
};

}  // namespace acre
