/*
 * Turns the player's JSON record into typed fields and joins it back into text. load() takes each
 * known key out of a sanitized record, hands the warehouse to its own type and keeps the rest as
 * ready texts; writeText() merges those with the fields' own texts in key order. In between, the
 * setters edit a field's stored JSON through Field::change, which rereads the typed value and
 * remakes the text. Pointers and references into a field's value must therefore be fetched again
 * after a change.
 */
#include "model/record/FarmRecord.h"

#include "model/profile/IntKeyMap.h"
#include "model/profile/ProfileGame.h"
#include "platform/Log.h"

namespace acre {
using nlohmann::json;

namespace {

constexpr std::string_view kWarehouseKey = "warehouseList";

// Built once, on the first call, and shared by reference, so fresh() copies it before adding the
// warehouse. The host profile's two texts have no value here and so start out as empty strings.
const json& freshFields() {
    static const json fields = {
        {"dutyID", 0},
        {"goldCoinNum", 50},
        {"guide", 0},
        {"redEnvelopes", 0},
        {"saveTime", 0},
        {"unlockPlaceTab", json::array()},
        {"placeDataList", json::array()},
        {"usePlantAdNumTab",
         json::array({ProfileGame::freshAdCounter(), ProfileGame::freshAdCounter(),
                      ProfileGame::freshAdCounter()})},
        {"rotateTurntableCountData", {{"count", 5}, {"useTime", 0}}},
        {"questData", ProfileGame::freshQuestData()},
    };
    return fields;
}

// Calls `visit(field)` for every typed field of `record` in the order of the keys, as the
// record's JSON object holds them. The warehouse ("warehouseList") comes after all of them.
template <class Record, class Visit>
void eachField(Record& record, Visit visit) {
    // writeText() places unknown fields by comparing their keys with this sequence, so a new field
    // must go at its sorted place; elsewhere, unknown keys could land on the wrong side of it.
    visit(record.orders.dutyId);
    visit(record.balances.coins);
    visit(record.profile.guide);
    visit(record.profile.headUrl);
    visit(record.profile.nickName);
    visit(record.plots.states);
    visit(record.quests.day);
    visit(record.balances.redEnvelopes);
    visit(record.counters.tickets);
    visit(record.profile.saveTime);
    visit(record.plots.unlocked);
    visit(record.counters.ads);
}

// An integer-keyed map read entry by entry (`entry(value, key)`); an absent entry is nullopt.
template <class T, class Read>
std::vector<std::optional<T>> readMap(const json& map, Read entry) {
    std::vector<std::optional<T>> out;
    if (!map.is_array()) return out;
    out.reserve(map.size());
    for (size_t i = 0; i < map.size(); ++i) {
        // A gap keeps its slot, so later entries keep their keys: [a, null, c] gives a at key 1,
        // nullopt at key 2 and c at key 3.
        if (map[i].is_null())
            out.emplace_back();
        else
            out.emplace_back(entry(map[i], static_cast<int64_t>(i) + 1));
    }
    return out;
}

// The entry at `key`, first a copy of `fresh` when the map has none (or none that is an
// object); a key outside the map's range gives a scratch entry that is stored nowhere.
json& entryOrFresh(json& map, int64_t key, const json& fresh) {
    json* entry = IntKeyMap::find(map, key);
    return entry && entry->is_object() ? *entry : IntKeyMap::set(map, key, fresh);
}

// The entry of a quest list position, or nullptr.
json* questListEntry(json& day, int64_t position) {
    auto list = day.find("list");
    return list == day.end() ? nullptr : IntKeyMap::find(*list, position);
}

const json& freshQuestList() {
    static const json list = ProfileGame::freshQuestData()["list"];
    return list;
}

}  // namespace

template <>
int64_t readStored<int64_t>(const json& stored) {
    return ProfileGame::readInt(stored);
}

template <>
double readStored<double>(const json& stored) {
    return stored.is_number() ? stored.get<double>() : 0;
}

template <>
std::string readStored<std::string>(const json& stored) {
    return stored.is_string() ? stored.get<std::string>() : std::string();
}

PlotStates PlotStates::read(const json& stored) {
    PlotStates out;
    for (const auto& entry : readMap<PlotState>(stored, [](const json&plot, int64_t saveId) {
             if (plot.empty()) return PlotState{};
             const int64_t state = ProfileGame::readInt(plot, "state");
             // Checked before the cast, so that the typed state is always one from Free to Mature.
             // Only the typed value falls back to free: the stored JSON, and so the saved text,
             // keeps the unknown state until setState() overwrites it.
             if (state < Enum::value(Enum::PlaceType::Free) ||
                 state > Enum::value(Enum::PlaceType::Mature)) {
                 Log::warn("plot {}: stored state {} is unknown; read as free",
                           ProfileGame::kPlaceIdBase + saveId, state);
                 return PlotState{};
             }
             return PlotState{static_cast<Enum::PlaceType>(state),
                              ProfileGame::readNumber(plot, "endTime")};
         }))
        out.bySaveId.push_back(entry.value_or(PlotState{}));
    return out;
}

PlotState PlotStates::at(int64_t saveId) const {
    // The lower bound matters as much as the upper: save id 0 would become index -1 and wrap to a
    // huge number in the cast.
    if (saveId < 1 || saveId > static_cast<int64_t>(bySaveId.size())) return {};
    return bySaveId[static_cast<size_t>(saveId - 1)];
}

UnlockedPlots UnlockedPlots::read(const json& stored) {
    UnlockedPlots out;
    // Only the presence of an entry counts, not its number: [1, null, 3] reads as bought, not
    // bought, bought.
    for (const auto& entry : readMap<bool>(stored, [](const json&, int64_t) { return true; }))
        out.bySaveId.push_back(entry.has_value());
    return out;
}

bool UnlockedPlots::has(int64_t saveId) const {
    return saveId >= 1 && saveId <= static_cast<int64_t>(bySaveId.size()) &&
           bySaveId[static_cast<size_t>(saveId - 1)];
}

template <>
counters::Counter readStored<counters::Counter>(const json& stored) {
    return {ProfileGame::readInt(stored, "count"), ProfileGame::readNumber(stored, "useTime")};
}

AdCounters AdCounters::read(const json& stored) {
    return {readMap<counters::Counter>(
        stored, [](const json& entry, int64_t) { return readStored<counters::Counter>(entry); })};
}

QuestDay QuestDay::read(const json& stored) {
    QuestDay out;
    out.time = ProfileGame::readNumber(stored, "time");
    if (auto list = stored.find("list"); list != stored.end())
        out.list = readMap<quests::Entry>(*list, [](const json& entry, int64_t) {
            const int64_t state = ProfileGame::readInt(entry, "state");
            // An unknown state falls back alone; the entry's count and finish time are still read
            // as stored.
            const bool known = state >= Enum::value(Enum::QuestState::NotFinished) &&
                               state <= Enum::value(Enum::QuestState::Received);
            return quests::Entry{
                known ? static_cast<Enum::QuestState>(state) : Enum::QuestState::NotFinished,
                ProfileGame::readInt(entry, "count"), ProfileGame::readNumber(entry, "finishTime")};
        });
    return out;
}

const quests::Entry* QuestDay::at(int64_t position) const {
    if (position < 1 || position > static_cast<int64_t>(list.size())) return nullptr;
    const auto& entry = list[static_cast<size_t>(position - 1)];
    // The pointer leads into `list`, so it must not be kept across a change of the day.
    return entry ? &*entry : nullptr;
}

void FarmRecord::Plots::unlock(int64_t saveId) {
    // The id is stored as its own value, though reading back looks only at whether the entry is
    // there.
    unlocked.change([&](json& map) { IntKeyMap::set(map, saveId, saveId); });
}

void FarmRecord::Plots::setState(int64_t saveId, PlotState plot) {
    states.change([&](json& map) {
        json& entry = entryOrFresh(map, saveId, json::object());
        entry["state"] = Enum::value(plot.state);
        entry["endTime"] = plot.endTime;
    });
}

const counters::Counter& FarmRecord::Counters::ad(Enum::PlantAdType kind) {
    const auto at = static_cast<size_t>(Enum::value(kind) - 1);
    // A lambda because it is asked twice: the change below rereads the counters, so the first
    // answer no longer holds.
    const auto present = [&] {
        const auto& byKind = ads.get().byKind;
        return at < byKind.size() && byKind[at];
    };
    if (!present())
        ads.change([&](json& map) {
            IntKeyMap::set(map, Enum::value(kind), ProfileGame::freshAdCounter());
        });
    // Returned when the kind's key is outside the map's range and the fresh counter was stored
    // nowhere. It is static so that the returned reference stays valid.
    static const counters::Counter none;
    return present() ? *ads.get().byKind[at] : none;
}

void FarmRecord::Counters::clearAd(Enum::PlantAdType kind) {
    ads.change([&](json& map) {
        // The time of the last use stays, and a kind missing from the map is not added.
        if (json* entry = IntKeyMap::find(map, Enum::value(kind))) (*entry)["count"] = 0;
    });
}

void FarmRecord::Counters::setAd(Enum::PlantAdType kind, counters::Counter counter) {
    ads.change([&](json& map) {
        json& entry = entryOrFresh(map, Enum::value(kind), ProfileGame::freshAdCounter());
        entry["count"] = counter.count;
        entry["useTime"] = counter.useTime;
    });
}

void FarmRecord::Counters::setTickets(counters::Counter counter) {
    tickets.change([&](json& stored) {
        // Only these two members are written, so others in the stored object survive.
        stored["count"] = counter.count;
        stored["useTime"] = counter.useTime;
    });
}

void FarmRecord::Quests::startDay() {
    day.set(ProfileGame::freshQuestData());
}

void FarmRecord::Quests::stamp(double time) {
    // ProfileGame::GetQuestData() replaces a list whose time is not in the current day, so
    // progress has to be stamped to last.
    day.change([&](json& stored) { stored["time"] = time; });
}

const quests::Entry& FarmRecord::Quests::entry(int64_t position) {
    if (!day.get().at(position)) {
        const json& fresh = freshQuestList();
        day.change([&](json& stored) {
            // Guards the index into the fresh list: if that list has six entries, position 7 adds
            // nothing and the caller gets `none`.
            if (position >= 1 && position <= static_cast<int64_t>(fresh.size()))
                IntKeyMap::set(stored["list"], position, fresh[static_cast<size_t>(position - 1)]);
        });
    }
    static const quests::Entry none;
    // Looked up anew, since the change has rebuilt the typed list.
    const quests::Entry* found = day.get().at(position);
    return found ? *found : none;
}

void FarmRecord::Quests::store(int64_t position, const quests::Entry& before,
                               const quests::Entry& after) {
    day.change([&](json& stored) {
        json* entry = questListEntry(stored, position);
        // Nothing is created here, so entry() must have put an entry at this position first;
        // ProfileGame does that through questEntry().
        if (!entry) return;
        // Compared with `before`, not with the JSON: a count going from 1 to 2 writes "count"
        // alone, and an unknown stored state that reads as NotFinished stays as it is until the
        // state really moves.
        if (after.state != before.state) (*entry)["state"] = Enum::value(after.state);
        if (after.count != before.count) (*entry)["count"] = after.count;
        if (after.finishTime != before.finishTime) (*entry)["finishTime"] = after.finishTime;
    });
}

const json& freshFieldValue(std::string_view key) {
    static const json none;
    const auto it = freshFields().find(key);
    return it == freshFields().end() ? none : *it;
}

json FarmRecord::fresh() {
    json record = freshFields();
    record[kWarehouseKey] = WarehouseRecord::fresh().toJson();
    return record;
}

void FarmRecord::load(json record) {
    // Each field removes its key as it loads, and the warehouse does the same below, so whatever
    // remains for the last loop is unknown. That loop has to stay last.
    eachField(*this, [&record](auto& field) { field.load(record); });
    if (auto it = record.find(kWarehouseKey); it != record.end()) {
        warehouse.emplace(*it);
        record.erase(it);
    } else {
        warehouse.reset();
    }
    unknown_.clear();
    // The JSON object iterates in key order, which gives `unknown_` the sorting that writeText()
    // relies on.
    for (const auto& [key, value] : record.get_ref<const json::object_t&>())
        writeRecordField(key, value, unknown_.emplace_back(Unknown{key, {}}).text);
}

void FarmRecord::writeText(std::string& out) const {
    out = '{';
    const auto comma = [&out] {
        // Each joined piece ends with a complete value, so the text ends in '{' only before the
        // first one.
        if (out.back() != '{') out += ',';
    };
    auto other = unknown_.begin();
    const auto putUnknownBefore = [&](std::optional<std::string_view> key) {
        // One step of a merge of two sorted sequences; `other` moves forward across the calls. An
        // unknown "level" waits while "headUrl" is handled and is written just before "nickName".
        for (; other != unknown_.end() && (!key || std::string_view(other->key) < *key); ++other) {
            comma();
            out += other->text;
        }
    };
    eachField(*this, [&](const auto& field) {
        putUnknownBefore(field.key());
        if (!field.present()) return;
        comma();
        out += field.text();
    });
    putUnknownBefore(kWarehouseKey);
    if (warehouse) {
        comma();
        out += '"';
        out += kWarehouseKey;
        out += "\":";
        warehouse->appendText(out);
    }
    // No key means no bound: the unknown fields sorting after the warehouse go out here.
    putUnknownBefore(std::nullopt);
    out += '}';
}

}  // namespace acre
