// ProfileGame, part: a loaded record brought to the in-memory form, every field and entry of
// the wrong type dropped with a warning (it then gets its fresh value when first needed).
#include <cmath>

#include "model/profile/IntKeyMap.h"
#include "model/profile/ProfileGame.h"
#include "platform/Log.h"
#include "platform/Utf8.h"

namespace acre {
using nlohmann::json;

namespace {

// What a stored value is, for the log: a number as it stands, else its kind.
std::string kindName(const json& value) {
    return value.is_number() ? value.dump() : value.type_name();
}

// Drops `obj[key]` when present and failing `ok`; true when it is (still) there.
template <class Ok>
bool keepIf(json& obj, const char* key, Ok ok, const std::string& where, const char* wanted) {
    auto it = obj.find(key);
    if (it == obj.end()) return false;
    if (ok(*it)) return true;
    Log::warn("player record ({}): \"{}\" is {}, not {}; read as absent", where, key, kindName(*it),
              wanted);
    obj.erase(it);
    return false;
}

bool isNumber(const json& v) {
    return v.is_number();
}

// A balance (`whole` false) or a count (`whole` true): a finite number from 0 up. One above
// kMaxCount is held at kMaxCount, where every addition saturates, so that it never wraps.
bool amount(json& v, bool whole) {
    if (v.is_number_integer()) {  // signed or unsigned
        if (!v.is_number_unsigned() && v.get<int64_t>() < 0) return false;
        if (v.get<uint64_t>() > static_cast<uint64_t>(ProfileGame::kMaxCount))
            v = ProfileGame::kMaxCount;
        return true;
    }
    if (!v.is_number_float()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < 0 || (whole && d != std::floor(d))) return false;
    if (d > static_cast<double>(ProfileGame::kMaxCount)) v = ProfileGame::kMaxCount;
    return true;
}
bool isBalance(json& v) {
    return amount(v, false);
}
bool isCount(json& v) {
    return amount(v, true);
}
constexpr const char* kBalanceWanted = "a balance from 0";
constexpr const char* kCountWanted = "a whole count from 0";

// Keeps only the listed number fields of `obj` that really are numbers; "count" must be a
// count.
void numberFields(json& obj, std::initializer_list<const char*> keys, const std::string& where) {
    for (const char* key : keys) {
        if (std::string_view(key) == "count")
            keepIf(obj, key, isCount, where, kCountWanted);
        else
            keepIf(obj, key, isNumber, where, "a number");
    }
}

// Normalises the integer-keyed map `obj[key]`; entries failing `entryOk` become absent.
template <class EntryOk>
void intMapField(json& obj, const char* key, EntryOk entryOk, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    std::optional<json> map = IntKeyMap::fromStored(*it);
    if (!map) {
        Log::warn("player record ({}): \"{}\" is {}, not an integer-keyed map; read as absent",
                  where, key, kindName(*it));
        obj.erase(it);
        return;
    }
    for (size_t i = 0; i < map->size(); ++i) {
        json& entry = (*map)[i];
        if (!entry.is_null() &&
            !entryOk(entry, where + " " + key + "[" + std::to_string(i + 1) + "]")) {
            Log::warn("player record ({}): entry {} of \"{}\" is unusable; read as absent", where,
                      i + 1, key);
            entry = nullptr;
        }
    }
    IntKeyMap::trim(*map);
    *it = std::move(*map);
}

bool objectWithNumbers(json& entry, std::initializer_list<const char*> keys,
                       const std::string& where) {
    if (!entry.is_object()) return false;
    numberFields(entry, keys, where);
    return true;
}

// A warehouse section: a list of {"id", "num"} items; items without both numbers, or with
// nothing left in them, are dropped.
bool warehouseSection(json& section, const std::string& where) {
    std::optional<json> list = IntKeyMap::fromStored(section);
    if (!list) return false;
    json items = json::array();
    for (auto& entry : *list) {
        if (entry.is_null()) continue;
        if (entry.is_object() && entry.value("id", json()).is_number() && entry.contains("num") &&
            isCount(entry["num"]) && entry["num"].get<double>() > 0)
            items.push_back(std::move(entry));
        else
            Log::warn("player record ({}): item {} dropped", where, entry.dump());
    }
    section = std::move(items);
    return true;
}

// The host profile's texts, bounded so that a record always stays far within kRecordLimits:
// a name is cut, an address too long to be one is dropped (the default avatar then shows).
}  // namespace

void ProfileGame::boundProfileTexts(json& record, const std::string& where) {
    if (auto it = record.find("nickName"); it != record.end() && it->is_string()) {
        auto& name = it->get_ref<std::string&>();
        const size_t keep = utf8PrefixOfChars(name, ProfileGame::kMaxNickNameChars);
        if (keep < name.size()) {
            Log::warn("player record ({}): \"nickName\" of {} bytes cut to its first {} characters",
                      where, name.size(), ProfileGame::kMaxNickNameChars);
            name.resize(keep);
        }
    }
    if (auto it = record.find("headUrl");
        it != record.end() && it->is_string() &&
        it->get_ref<const std::string&>().size() > ProfileGame::kMaxHeadUrlBytes) {
        Log::warn(
            "player record ({}): \"headUrl\" of {} bytes is longer than an address may be; "
            "read as absent",
            where, it->get_ref<const std::string&>().size());
        record.erase(it);
    }
}

void ProfileGame::sanitize(json& record, const std::string& source) {
    for (const char* key : {"dutyID", "saveTime"})
        keepIf(record, key, isNumber, source, "a number");
    for (const char* key : {"goldCoinNum", "redEnvelopes"})
        keepIf(record, key, isBalance, source, kBalanceWanted);
    keepIf(record, "guide", isCount, source, kCountWanted);
    for (const char* key : {"headUrl", "nickName"})
        keepIf(
            record, key, [](const json& v) { return v.is_string(); }, source, "a text");
    boundProfileTexts(record, source);
    intMapField(
        record, "unlockPlaceTab", [](json& e, const std::string&) { return e.is_number(); },
        source);
    intMapField(
        record, "placeDataList",
        [](json& e, const std::string& where) {
            return objectWithNumbers(e, {"state", "endTime"}, where);
        },
        source);
    intMapField(
        record, "usePlantAdNumTab",
        [](json& e, const std::string& where) {
            return objectWithNumbers(e, {"count", "useTime"}, where);
        },
        source);
    intMapField(record, "warehouseList", warehouseSection, source);
    if (keepIf(
            record, "rotateTurntableCountData", [](const json& v) { return v.is_object(); }, source,
            "an object"))
        numberFields(record["rotateTurntableCountData"], {"count", "useTime"}, source);
    if (keepIf(
            record, "questData", [](const json& v) { return v.is_object(); }, source,
            "an object")) {
        json& quests = record["questData"];
        numberFields(quests, {"time"}, source);
        intMapField(
            quests, "list",
            [](json& e, const std::string& where) {
                return objectWithNumbers(e, {"id", "state", "count", "finishTime"}, where);
            },
            source);
    }
}

}  // namespace acre
