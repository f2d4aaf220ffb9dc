/*
 * Keeps a map with whole-number keys from 1 up as a JSON array, with key k at index k - 1 and null
 * for a missing key. fromStored brings a saved array or object into this form, after which find
 * and set work on it; trim cuts the nulls off the end, which changes no lookup.
 */
#include "model/profile/IntKeyMap.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace acre {
using nlohmann::json;

json* IntKeyMap::find(json& map, int64_t key) {
    if (!map.is_array() || key < 1 || key > static_cast<int64_t>(map.size())) return nullptr;
    json& entry = map[static_cast<size_t>(key - 1)];
    return entry.is_null() ? nullptr : &entry;
}

const json* IntKeyMap::find(const json& map, int64_t key) {
    // The other overload only reads the map, so dropping const for the call changes nothing in it.
    return find(const_cast<json&>(map), key);
}

// Growing the array can move its entries, so references and pointers from earlier find or set
// calls must not be used after this.
json& IntKeyMap::set(json& map, int64_t key, json value) {
    if (key < 1 || key > kMaxKey) {
        Log::error("record map: key {} is outside 1..{}; not stored", key, kMaxKey);
        // Gives the caller something valid to refer to for a refused key. It is shared and
        // overwritten by the next refused key, and writes to it do not reach the map.
        static json scratch;
        scratch = std::move(value);
        return scratch;
    }
    // Any other value, null included, is replaced by an empty array. Setting key 4 in [7] then
    // pads it to [7, null, null, value].
    if (!map.is_array()) map = json::array();
    while (static_cast<int64_t>(map.size()) < key) map.push_back(nullptr);
    json& entry = map[static_cast<size_t>(key - 1)];
    entry = std::move(value);
    return entry;
}

void IntKeyMap::trim(json& map) {
    while (map.is_array() && !map.empty() && map.back().is_null()) map.erase(map.size() - 1);
}

std::optional<json> IntKeyMap::fromStored(const json& stored) {
    if (stored.is_array()) {
        json map = stored;
        trim(map);
        return map;
    }
    if (!stored.is_object()) return std::nullopt;
    json map = json::array();
    for (const auto& [name, value] : stored.items()) {
        int64_t key = 0;
        auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), key);
        // The whole name has to be a number: "12a" rejects the entire object, whereas a plain
        // number out of range, such as "0", loses only its own entry.
        if (err != std::errc() || end != name.data() + name.size()) return std::nullopt;
        if (key < 1 || key > kMaxKey) {
            Log::warn("record map: key \"{}\" is outside 1..{}; dropped", name, kMaxKey);
            continue;
        }
        // Names may come in text order, "10" before "2"; set pads as needed, so the order does not
        // matter. Skipping nulls leaves none at the end, so no trim is needed.
        if (!value.is_null()) set(map, key, value);
    }
    return map;
}

}  // namespace acre
