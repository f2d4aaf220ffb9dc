// The player record as typed sections: balances, plots, warehouse, counters and tickets,
// quests, orders and the profile. JSON is where the record is read (ProfileGame::sanitize, then
// load()), and where it is written: each field keeps its stored text (Field.h, and the
// warehouse its items' texts), so the stored text is joined from kept texts, in the order of
// the keys, with the fields this version does not know kept as they were loaded.
//
// A field absent from a loaded record stays absent (and is not written) until a rule needs it;
// it then gets its fresh value (freshFieldValue), as a new player's record holds it.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/record/Field.h"
#include "model/record/WarehouseRecord.h"

namespace acre {

struct FarmRecord {
    // Coins, and red envelopes in tenths.
    struct Balances {
        Field<int64_t> coins{"goldCoinNum"};
        Field<int64_t> redEnvelopes{"redEnvelopes"};
    };
    // The order chain's current order.
    struct Orders {
        Field<int64_t> dutyId{"dutyID"};
    };
    // The host's profile of the player, the tutorial's step and the stamp of the last save.
    struct Profile {
        Field<std::string> headUrl{"headUrl"};
        Field<std::string> nickName{"nickName"};
        Field<int64_t> guide{"guide"};
        Field<double> saveTime{"saveTime"};
    };

    // A member of the stored text: its key and its text, "key":value.
    struct Member {
        std::string key;
        std::string text;
    };

    // The fresh record of a new player (before the host profile's texts).
    static nlohmann::json fresh();
    // Takes the typed fields out of a sanitized record (replacing what this held) and returns
    // the rest.
    nlohmann::json load(nlohmann::json record);
    // True for the key of a typed field.
    static bool typed(std::string_view key);
    // Appends the members of the typed fields and `others` (in key order, none typed) to `out`
    // in key order, each after a comma but the first of an empty `out` after its "{".
    void appendMembers(const std::vector<Member>& others, std::string& out) const;

    Balances balances;
    Orders orders;
    Profile profile;
    std::optional<WarehouseRecord> warehouse;  // nullopt when the record has none
};

}  // namespace acre
