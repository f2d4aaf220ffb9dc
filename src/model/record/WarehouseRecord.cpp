/*
 * Holds each section twice, as typed items for the game to read and as JSON with ready-made text
 * for saving. The constructor fills both lists, add() changes both at the same index, and
 * appendText() and toJson() read only the kept side. Lookups and changes pass through section(),
 * which creates a section that is absent, so even a read can alter what the next save writes.
 */
#include "model/record/WarehouseRecord.h"

#include "model/profile/IntKeyMap.h"
#include "model/profile/ProfileGame.h"
#include "model/profile/RecordWriter.h"
#include "platform/Log.h"

namespace acre {
using nlohmann::json;

namespace {

// nlohmann::json turns a braced list of pairs that each start with a string into an object, not an
// array.
json itemValue(int64_t id, int64_t num) {
    return {{"id", id}, {"num", num}};
}

}  // namespace

// Array index 0 is section key 1, so that section starts present but empty, and the seeds and
// accelerators land in keys 2 and 3.
WarehouseRecord WarehouseRecord::fresh() {
    return WarehouseRecord(
        json::array({json::array(), json::array({itemValue(80001, 3), itemValue(80002, 3)}),
                     json::array({itemValue(ProfileGame::kAcceleratorItemId, 5)})}));
}

WarehouseRecord::WarehouseRecord(const json& sanitized) {
    // Anything but an array leaves no sections at all, which is saved as "{}".
    if (!sanitized.is_array()) return;
    for (const json& stored : sanitized) {
        // The slot is added before the check, so an absent section still takes its index and the
        // later ones keep their keys.
        std::optional<Section>& section = sections_.emplace_back();
        if (!stored.is_array()) continue;  // an absent section
        section.emplace();
        section->items.reserve(stored.size());
        section->kept.reserve(stored.size());
        for (const json& value : stored) {
            section->items.push_back(
                {ProfileGame::readInt(value, "id"), ProfileGame::readInt(value, "num")});
            // The whole value is copied, so fields unknown here survive, and its text is made once
            // for later saves to reuse.
            Kept& kept = section->kept.emplace_back(Kept{value, {}});
            writeRecordValue(kept.value, kept.text);
        }
    }
}

WarehouseRecord::Section* WarehouseRecord::section(Enum::Warehouse which) {
    const int key = Enum::value(which);
    if (key < 1 || key > IntKeyMap::kMaxKey) {
        Log::error("warehouse: no section {}", key);
        scratch_ = {};
        return nullptr;
    }
    // With 2 sections and key 5 the list grows to 5: indexes 2 and 3 stay absent and index 4 is
    // filled below, so the last slot is never empty. Growing may move the sections, so a reference
    // from items() must not be held across a call that names a new section.
    if (sections_.size() < static_cast<size_t>(key)) sections_.resize(static_cast<size_t>(key));
    std::optional<Section>& slot = sections_[static_cast<size_t>(key - 1)];
    if (!slot) slot.emplace();
    return &*slot;
}

const std::vector<WarehouseItem>& WarehouseRecord::items(Enum::Warehouse which) {
    Section* found = section(which);
    return found ? found->items : scratch_.items;
}

int64_t WarehouseRecord::amount(Enum::Warehouse which, int64_t id) {
    const std::vector<WarehouseItem>& list = items(which);
    // The search runs from the back so that of duplicate ids the last one counts, the same one
    // that add() changes.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->id == id) return it->num;
    return 0;
}

bool WarehouseRecord::add(Enum::Warehouse which, int64_t id, int64_t change) {
    Section* found = section(which);
    if (!found) return false;
    std::vector<WarehouseItem>& list = found->items;
    auto last = list.rend();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->id == id) {
            last = it;
            break;
        }
    if (last == list.rend()) {
        // An item never holds nothing or less: taking from an absent item stores nothing.
        if (change <= 0) {
            Log::warn("warehouse {}: item {} is absent; change {} ignored", Enum::value(which), id,
                      change);
            return false;
        }
        const int64_t num = ProfileGame::addCount(0, change);
        list.push_back({id, num});
        Kept& kept = found->kept.emplace_back(Kept{itemValue(id, num), {}});
        writeRecordValue(kept.value, kept.text);
        return true;
    }
    // Turns the reverse position into a forward index: for the last of 3 items, rend() - last is
    // 3, which gives 2.
    const auto index = static_cast<size_t>(list.rend() - last - 1);
    const int64_t num = ProfileGame::addCount(last->num, change);
    if (num > 0) {
        list[index].num = num;
        Kept& kept = found->kept[index];
        // Only the amount is replaced, so the item's other loaded fields stay in the text made
        // next.
        kept.value["num"] = num;
        writeRecordValue(kept.value, kept.text);
    } else {
        // Both lists lose the same index, or later items would be saved with another item's text.
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        found->kept.erase(found->kept.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return true;
}

void WarehouseRecord::appendText(std::string& out) const {
    if (sections_.empty()) {
        out += "{}";
        return;
    }
    // Joins texts made earlier without serializing a value again. Adding an item to key 2 of an
    // empty warehouse gives "[null,[...]]".
    out += '[';
    for (size_t s = 0; s < sections_.size(); ++s) {
        if (s > 0) out += ',';
        const std::optional<Section>& section = sections_[s];
        if (!section) {
            out += "null";
        } else if (section->kept.empty()) {
            out += "{}";
        } else {
            out += '[';
            for (size_t i = 0; i < section->kept.size(); ++i) {
                if (i > 0) out += ',';
                out += section->kept[i].text;
            }
            out += ']';
        }
    }
    out += ']';
}

json WarehouseRecord::toJson() const {
    json sections = json::array();
    for (const std::optional<Section>& section : sections_) {
        if (!section) {
            sections.push_back(nullptr);
            continue;
        }
        // An empty section is an empty array here, a form the constructor takes back as a present
        // section.
        json& list = sections.emplace_back(json::array());
        for (const Kept& kept : section->kept) list.push_back(kept.value);
    }
    return sections;
}

}  // namespace acre
