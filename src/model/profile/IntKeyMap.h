// Maps keyed by small positive integers inside the player record (save ids, ad kinds,
// warehouse sections, quest positions). In memory such a map is a JSON array whose element
// n-1 holds key n, with null for an absent key and no trailing nulls. Stored, an empty map is
// written "{}"; reading accepts that array form (nulls are absent keys), "{}" and an object
// keyed by decimal numbers, as other encoders write it.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace acre {

class IntKeyMap {
  public:
    // Keys above this are refused: no map of the record comes near it, and a stray huge key
    // must not blow a map up into millions of nulls.
    static constexpr int64_t kMaxKey = 1024;

    // The entry of `key`, or nullptr when absent.
    static nlohmann::json* find(nlohmann::json& map, int64_t key);
    static const nlohmann::json* find(const nlohmann::json& map, int64_t key);
    // Stores `value` under `key` and returns the stored entry; a key outside 1..kMaxKey is
    // logged and written to nowhere (the returned scratch value is discarded).
    static nlohmann::json& set(nlohmann::json& map, int64_t key, nlohmann::json value);

    // The in-memory form of a stored map; nullopt when `stored` is no such map.
    static std::optional<nlohmann::json> fromStored(const nlohmann::json& stored);
    // Drops trailing nulls, so that a map emptied entry by entry is written as "{}".
    static void trim(nlohmann::json& map);
};

}  // namespace acre
