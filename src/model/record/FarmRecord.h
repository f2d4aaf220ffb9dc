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

#include "model/counters/CounterRules.h"
#include "model/plots/PlotRules.h"
#include "model/quests/QuestRules.h"
#include "model/record/Field.h"
#include "model/record/WarehouseRecord.h"

namespace acre {

// The plots' states by save id (save id n at index n-1); a plot never sown, or stored with a
// state this version does not know (logged), reads Free with end time 0.
struct PlotStates {
    std::vector<PlotState> bySaveId;
    static PlotStates read(const nlohmann::json& stored);
    PlotState at(int64_t saveId) const;
    bool operator==(const PlotStates&) const = default;
};

// The plots bought, by save id.
struct UnlockedPlots {
    std::vector<bool> bySaveId;
    static UnlockedPlots read(const nlohmann::json& stored);
    bool has(int64_t saveId) const;
    bool operator==(const UnlockedPlots&) const = default;
};

// A stored {"count", "useTime"} (the video counters', the wheel's tickets).
template <>
counters::Counter readStored<counters::Counter>(const nlohmann::json& stored);

// The video counters by kind (Enum::PlantAdType n at index n-1); nullopt for a kind without one.
struct AdCounters {
    std::vector<std::optional<counters::Counter>> byKind;
    static AdCounters read(const nlohmann::json& stored);
    bool operator==(const AdCounters&) const = default;
};

// The day's quests: when they last changed (0: never) and the entries by list position (n at
// index n-1; nullopt for a position without one). A stored state this version does not know
// reads NotFinished.
struct QuestDay {
    double time = 0;
    std::vector<std::optional<quests::Entry>> list;
    static QuestDay read(const nlohmann::json& stored);
    const quests::Entry* at(int64_t position) const;
    bool operator==(const QuestDay&) const = default;
};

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
    // The plots bought and the plots' states, by save id (place id - 80000). A save id
    // outside 1..IntKeyMap::kMaxKey is logged and stored nowhere.
    struct Plots {
        Field<UnlockedPlots> unlocked{"unlockPlaceTab"};
        Field<PlotStates> states{"placeDataList"};
        void unlock(int64_t saveId);
        // Members of the plot's entry this version does not know are kept.
        void setState(int64_t saveId, PlotState state);
    };
    // The daily video counters and the wheel's tickets.
    struct Counters {
        Field<AdCounters> ads{"usePlantAdNumTab"};
        Field<counters::Counter> tickets{"rotateTurntableCountData"};
        // The counter of a kind, first a fresh one (count 0, never used) when it has none. The
        // reference holds until the counters change.
        const counters::Counter& ad(Enum::PlantAdType kind);
        // An earlier day's uses forgotten: the count back to 0.
        void clearAd(Enum::PlantAdType kind);
        void setAd(Enum::PlantAdType kind, counters::Counter counter);
        void setTickets(counters::Counter tickets);
    };
    // The daily quests.
    struct Quests {
        Field<QuestDay> day{"questData"};
        // A new day: the fresh list, never changed.
        void startDay();
        void stamp(double time);
        // The entry at a list position, first the fresh one when the list has none there. The
        // reference holds until the quests change.
        const quests::Entry& entry(int64_t position);
        // Writes what changed from `before` to `after` into the entry at a list position (the
        // other members keep their stored form).
        void store(int64_t position, const quests::Entry& before, const quests::Entry& after);
    };
    // The host's profile of the player, the tutorial's step and the stamp of the last save.
    struct Profile {
        Field<std::string> headUrl{"headUrl"};
        Field<std::string> nickName{"nickName"};
        Field<int64_t> guide{"guide"};
        Field<double> saveTime{"saveTime"};
    };

    // The fresh record of a new player (before the host profile's texts).
    static nlohmann::json fresh();
    // Replaces what this holds by a sanitized record.
    void load(nlohmann::json record);
    // Replaces the contents of `out` with the stored text (its capacity kept, so that a buffer
    // reused from save to save stops allocating).
    void writeText(std::string& out) const;

    Balances balances;
    Plots plots;
    Counters counters;
    Quests quests;
    Orders orders;
    Profile profile;
    std::optional<WarehouseRecord> warehouse;  // nullopt when the record has none

  private:
    // A field this version does not know, as it was loaded: its key and "key":value.
    struct Unknown {
        std::string key;
        std::string text;
    };
    std::vector<Unknown> unknown_;  // in key order
};

}  // namespace acre
