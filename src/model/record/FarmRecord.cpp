#include "model/record/FarmRecord.h"

#include <array>

#include "model/profile/ProfileGame.h"

namespace acre {
using nlohmann::json;

namespace {

constexpr std::string_view kWarehouseKey = "warehouseList";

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

// A typed field's place in the stored text; no text for an absent one.
struct Typed {
    std::string_view key;
    const std::string* text;
};

template <class T>
Typed typedMember(const Field<T>& field) {
    return {field.key(), field.present() ? &field.text() : nullptr};
}

// The typed fields in the order of their keys, as the record's JSON object holds them. The
// warehouse joins its items' texts itself: it stands here without a text.
auto typedMembers(const FarmRecord& r) {
    return std::array{
        typedMember(r.orders.dutyId),    typedMember(r.balances.coins),
        typedMember(r.profile.guide),    typedMember(r.profile.headUrl),
        typedMember(r.profile.nickName), typedMember(r.balances.redEnvelopes),
        typedMember(r.profile.saveTime), Typed{kWarehouseKey, nullptr},
    };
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

json FarmRecord::load(json record) {
    balances.coins.load(record);
    balances.redEnvelopes.load(record);
    orders.dutyId.load(record);
    profile.headUrl.load(record);
    profile.nickName.load(record);
    profile.guide.load(record);
    profile.saveTime.load(record);
    if (auto it = record.find(kWarehouseKey); it != record.end()) {
        warehouse.emplace(*it);
        record.erase(it);
    } else {
        warehouse.reset();
    }
    return record;
}

bool FarmRecord::typed(std::string_view key) {
    static const FarmRecord names;
    for (const Typed& member : typedMembers(names))
        if (member.key == key) return true;
    return false;
}

void FarmRecord::appendMembers(const std::vector<Member>& others, std::string& out) const {
    const auto comma = [&out] {
        if (out.back() != '{') out += ',';
    };
    auto other = others.begin();
    const auto putOthersBefore = [&](std::optional<std::string_view> key) {
        for (; other != others.end() && (!key || std::string_view(other->key) < *key); ++other) {
            comma();
            out += other->text;
        }
    };
    for (const Typed& member : typedMembers(*this)) {
        putOthersBefore(member.key);
        if (member.text) {
            comma();
            out += *member.text;
        } else if (member.key == kWarehouseKey && warehouse) {
            comma();
            out += '"';
            out += kWarehouseKey;
            out += "\":";
            warehouse->appendText(out);
        }
    }
    putOthersBefore(std::nullopt);
}

}  // namespace acre
