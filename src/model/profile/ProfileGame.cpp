#include "model/profile/ProfileGame.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/GameConfig.h"
#include "model/cfg2profile/Cfg2Profile.h"
#include "model/cfg2profile/Lang.h"
#include "model/profile/IntKeyMap.h"
#include "model/profile/RecordWriter.h"
#include "model/signal/SignalGamePlay.h"
#include "platform/Clock.h"
#include "platform/JsonLimits.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Service.h"
#include "platform/Utf8.h"

namespace acre {
using nlohmann::json;

namespace {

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
void boundProfileTexts(json& record, const std::string& where) {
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

}  // namespace

ProfileGame::ProfileGame() {
    replaceRecord(freshRecord());
}

int64_t ProfileGame::readInt(const json& value) {
    if (!value.is_number()) return 0;
    const double d = value.get<double>();
    if (!std::isfinite(d)) return 0;
    // Held within +-kMaxCount, where the rounding is defined and sums cannot overflow.
    constexpr auto limit = static_cast<double>(kMaxCount);
    return static_cast<int64_t>(std::llround(std::clamp(d, -limit, limit)));
}

int64_t ProfileGame::addCount(int64_t current, int64_t change) {
    int64_t sum = 0;
    if (__builtin_add_overflow(current, change, &sum)) sum = change > 0 ? kMaxCount : 0;
    return std::clamp<int64_t>(sum, 0, kMaxCount);
}

int64_t ProfileGame::readInt(const json& object, const char* key) {
    if (!object.is_object()) return 0;
    auto it = object.find(key);
    return it == object.end() ? 0 : readInt(*it);
}

double ProfileGame::readNumber(const json& object, const char* key) {
    if (!object.is_object()) return 0;
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : 0;
}

json ProfileGame::freshQuestData() {
    json list =
        json::array({{{"id", kQuestDailyLogin}, {"state", 1}},
                     {{"id", kQuestTimedCoins}, {"state", 1}, {"count", 0}, {"finishTime", 0}}});
    for (int64_t id = kQuestSow; id <= kQuestVideo; ++id)
        list.push_back({{"id", id}, {"state", 0}, {"count", 0}});
    return {{"time", 0}, {"list", list}};
}

json ProfileGame::freshAdCounter() {
    return {{"count", 0}, {"useTime", 0}};
}

json ProfileGame::freshRecord(std::optional<std::string> headUrl,
                              std::optional<std::string> nickName) {
    json record = freshFields();
    record[kWarehouseField] = WarehouseRecord::fresh().toJson();
    if (headUrl && !headUrl->empty()) record["headUrl"] = *headUrl;
    if (nickName && !nickName->empty()) record["nickName"] = *nickName;
    boundProfileTexts(record, "host profile");
    return record;
}

json& ProfileGame::lazyField(const std::string& name) {
    if (name == kWarehouseField)
        throw std::logic_error("the warehouse is reached through its operations, not lazyField");
    if (!touched(name)) touched_.push_back(name);
    auto it = record_.find(name);
    if (it == record_.end()) it = record_.emplace(name, freshFields().value(name, json())).first;
    return *it;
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

bool ProfileGame::touched(const std::string& field) const {
    return allTouched_ || std::find(touched_.begin(), touched_.end(), field) != touched_.end();
}

void ProfileGame::replaceRecord(json record) {
    if (auto it = record.find(kWarehouseField); it != record.end()) {
        warehouse_.emplace(*it);
        record.erase(it);
    } else {
        warehouse_.reset();
    }
    record_ = std::move(record);
    allTouched_ = true;
}

WarehouseRecord& ProfileGame::warehouse() {
    if (!warehouse_) warehouse_ = WarehouseRecord::fresh();
    return *warehouse_;
}

void ProfileGame::joinRecordText(const std::vector<FieldText>& fields, std::string& out) const {
    if (record_.contains(kWarehouseField))
        throw std::logic_error("the warehouse was put into record(); use its operations");
    out = '{';
    bool warehouseDone = !warehouse_;
    const auto putWarehouse = [&] {
        if (out.size() > 1) out += ',';
        out += '"';
        out += kWarehouseField;
        out += "\":";
        warehouse_->appendText(out);
        warehouseDone = true;
    };
    for (const FieldText& field : fields) {
        // In the record's order of keys, as the other fields are.
        if (!warehouseDone && field.key > kWarehouseField) putWarehouse();
        if (out.size() > 1) out += ',';
        out += field.text;
    }
    if (!warehouseDone) putWarehouse();
    out += '}';
}

void ProfileGame::updateFieldTexts() {
    size_t i = 0;
    bool sameFields = true;  // as the kept texts, up to here
    for (const auto& [key, value] : record_.get_ref<const json::object_t&>()) {
        sameFields = sameFields && i < fieldTexts_.size() && fieldTexts_[i].key == key;
        if (!sameFields) {
            // A field came or went: the texts from here on are made again.
            fieldTexts_.resize(i);
            fieldTexts_.push_back({key, {}});
        }
        if (!sameFields || touched(key)) writeRecordField(key, value, fieldTexts_[i].text);
        ++i;
    }
    fieldTexts_.resize(i);
}

void ProfileGame::settle() {
    if (!allTouched_ && touched_.empty()) return;
    updateFieldTexts();
    touched_.clear();
    allTouched_ = false;
}

std::optional<std::string> ProfileGame::staleField() const {
    if (allTouched_) return std::nullopt;
    size_t i = 0;
    std::string text;
    for (const auto& [key, value] : record_.get_ref<const json::object_t&>()) {
        if (i >= fieldTexts_.size() || fieldTexts_[i].key != key) {
            // A field that came without lazyField() has no text yet; one that went still has.
            if (!touched(key)) return key;
            continue;
        }
        writeRecordField(key, value, text);
        if (!touched(key) && text != fieldTexts_[i].text) return key;
        ++i;
    }
    if (i < fieldTexts_.size()) return fieldTexts_[i].key;
    return std::nullopt;
}

json ProfileGame::wholeRecord() const {
    json whole = record_;
    if (warehouse_) whole[kWarehouseField] = warehouse_->toJson();
    return whole;
}

std::string ProfileGame::encodeRecord() const {
    std::vector<FieldText> fields;
    for (const auto& [key, value] : record_.get_ref<const json::object_t&>())
        writeRecordField(key, value, fields.emplace_back(FieldText{key, {}}).text);
    std::string text;
    joinRecordText(fields, text);
    return text;
}

void ProfileGame::keepUnreadable(const std::string& text, const char* which, const char* why) {
    Preferences& prefs = Service<Preferences>::get();
    const std::string base = kBackupKeyPrefix + std::to_string(static_cast<int64_t>(now()));
    std::string key = base;
    for (int n = 1; prefs.has(key); ++n) key = base + "-" + std::to_string(n);
    if (prefs.setString(key, text))
        Log::error("player record: the {} copy {}; kept under \"{}\"", which, why, key);
    else
        Log::error("player record: the {} copy {} and could not be kept aside", which, why);
}

std::optional<json> ProfileGame::decode(const std::string& text, const char* which) {
    std::string why;
    std::optional<json> parsed = parseJsonWithin(text, kRecordLimits, why);
    if (!parsed) {
        keepUnreadable(text, which, why.c_str());
        return std::nullopt;
    }
    if (!parsed->is_object()) {
        keepUnreadable(text, which, "is not a JSON object");
        return std::nullopt;
    }
    sanitize(*parsed, std::string(which) + " copy");
    return parsed;
}

void ProfileGame::InitGameData(const std::string& hostText) {
    initialised_ = true;
    const bool hostGiven = !hostText.empty();
    if (hostGiven) lastUpload_ = now();  // the throttle counts from start-up
    const std::string localText = Service<Preferences>::get().getString(kGameDataKey, "");
    std::optional<json> local = localText.empty() ? std::nullopt : decode(localText, "local");
    std::optional<json> host = hostGiven ? decode(hostText, "host") : std::nullopt;
    auto saveTime = [](const json& r) { return r.value("saveTime", 0.0); };

    if (local) {
        // With no host copy at all the local one wins even when it carries no "saveTime":
        // an empty host record must never replace the player's progress.
        // Told by size and stamp: the record itself is the player's own.
        if (!host || saveTime(*local) > saveTime(*host)) {
            Log::info("player record: the local copy wins ({} bytes, saved at {})",
                      localText.size(), saveTime(*local));
            replaceRecord(std::move(*local));
        } else {
            Log::info("player record: the host copy wins ({} bytes, saved at {})", hostText.size(),
                      saveTime(*host));
            replaceRecord(std::move(*host));
        }
        followLoadedStamp();
        return;
    }
    if (host) {
        if (!host->contains("saveTime")) {
            // Only the host's profile of a new player.
            createRaw(host->value("headUrl", std::string()),
                      host->value("nickName", std::string()));
            Log::info("player record: new player from the host's profile");
            UpdateGameData(true);
        } else {
            replaceRecord(std::move(*host));
            Log::info("player record: the host copy is used");
            followLoadedStamp();
        }
        return;
    }
    createRaw();
    Log::info("player record: new player");
}

void ProfileGame::followLoadedStamp() {
    const double stamp = readNumber(record_, "saveTime");
    const double clock = now();
    if (stamp <= clock + kStampLead) {
        // The record was saved with a clock that was ahead (since set back): saves go on after
        // its stamp, or an older copy with a larger stamp would win the next start.
        lastSave_ = stamp;
        return;
    }
    // Followed, a far-future stamp would pin every later one. Saves are stamped by the clock,
    // and the first one uploads, so that no copy keeps the stamp that would beat them.
    Log::warn(
        "player record: its saveTime {} is {} s ahead of the clock; later saves are "
        "stamped by the clock and the next one is uploaded",
        stamp, stamp - clock);
    lastUpload_ = 0;
}

void ProfileGame::createRaw(std::optional<std::string> headUrl,
                            std::optional<std::string> nickName) {
    replaceRecord(freshRecord(std::move(headUrl), std::move(nickName)));
}

void ProfileGame::upload(const std::string& text, double saveTime) {
    if (!sendMessage_) {
        // Nothing went out, so the next save may try again.
        Log::debug("player record: no host upload installed; kept locally only");
        return;
    }
    sendMessage_(text);
    lastUpload_ = saveTime;
}

void ProfileGame::UpdateGameData(bool force) {
    if (!initialised_) {
        Log::error("player record: save before InitGameData refused; the stored record is kept");
        return;
    }
    if (pending_) {
        pending_->save = true;
        pending_->force = pending_->force || force;
        return;
    }
    // Rules on an empty table give wrong results (a harvest paying nothing); they must not
    // reach the stored record.
    if (const auto& broken = Service<Cfg2Profile>::get().unreadableFiles(); !broken.empty()) {
        Log::error(
            "player record: save refused, the table file {} could not be read; the "
            "stored record is kept",
            broken.front());
        return;
    }
    // Strictly later than the last save (of this run, or the loaded record's own), also
    // within one clock tick: a tie at the next start would go to the host's copy, which may
    // be older.
    const double saveTime = std::max(now(), std::nextafter(lastSave_, HUGE_VAL));
    lastSave_ = saveTime;
    lazyField("saveTime") = saveTime;
    updateFieldTexts();
    joinRecordText(fieldTexts_, saveText_);
    if (saveText_.size() > kRecordLimits.maxBytes) {
        // The next start would refuse it, and then the host's copy or a new player would win.
        Log::error(
            "player record: save refused, {} bytes are more than a start reads ({}); the "
            "stored record is kept",
            saveText_.size(), kRecordLimits.maxBytes);
        return;
    }
    // While the local copy is not kept, every save goes to the host: it is the only copy left.
    if (force || saveFailing_ || saveTime - lastUpload_ > kUploadInterval)
        upload(saveText_, saveTime);
    if (!storeLocally() && lastUpload_ != saveTime) upload(saveText_, saveTime);
}

bool ProfileGame::storeLocally() {
    Preferences& prefs = Service<Preferences>::get();
    const bool written = prefs.setString(kGameDataKey, saveText_);
    if (written && prefs.persistent()) {
        if (saveFailing_) Log::info("player record: saved again");
        saveFailing_ = false;
        return true;
    }
    if (!saveFailing_) {
        Log::error(
            "player record: the save was not kept ({}); the host gets every save until "
            "one is",
            written ? "the preferences last only for this run" : "the write failed");
        ShowTips(lang().getString("SAVE_FAILED"));
        saveFailing_ = true;
        retryDelay_ = kSaveRetryFirst;
        // A store that holds values only for the run will not get better by trying again.
        retryAt_ = written ? HUGE_VAL : now() + retryDelay_;
    }
    return false;
}

void ProfileGame::retryFailedSave() {
    if (!saveFailing_ || now() < retryAt_) return;
    Log::info("player record: trying the failed save again");
    if (storeLocally()) return;
    retryDelay_ = std::min(retryDelay_ * 2, kSaveRetryLast);
    retryAt_ = now() + retryDelay_;
}

int64_t ProfileGame::GetGoldCoinNum() {
    return readInt(lazyField("goldCoinNum"));
}

void ProfileGame::UpdateGoldCoinNum(int64_t change) {
    lazyField("goldCoinNum") = addCount(GetGoldCoinNum(), change);
    announce(SignalGamePlay::get().RefreshGoldCoinNum);
    UpdateGameData(true);
}

int64_t ProfileGame::GetRedEnvelopesNum() {
    return readInt(lazyField("redEnvelopes"));
}

void ProfileGame::addToRedEnvelopes(int64_t change) {
    lazyField("redEnvelopes") = addCount(GetRedEnvelopesNum(), change);
    announce(SignalGamePlay::get().RefreshRedEnvelopesNum);
}

void ProfileGame::UpdateRedEnvelopesNum(int64_t change) {
    addToRedEnvelopes(change);
    UpdateGameData(true);
}

void ProfileGame::RefreshRedEnvelopesNum(int64_t change) {
    addToRedEnvelopes(change);
    UpdateGameData();
}

const std::vector<WarehouseItem>& ProfileGame::GetWarehouseListByType(Enum::Warehouse section) {
    return warehouse().items(section);
}

int64_t ProfileGame::GetNumInWarehouseListByTypeAndId(Enum::Warehouse section, int64_t id) {
    return warehouse().amount(section, id);
}

void ProfileGame::UpdateWarehouseList(Enum::Warehouse section, int64_t id, int64_t change) {
    warehouse().add(section, id, change);
    UpdateGameData();
}

bool ProfileGame::IsHaveGuide() {
    const int64_t guide = readInt(lazyField("guide"));
    return guide >= 0 && guide <= 2;
}

int64_t ProfileGame::GetCurGuide() {
    return readInt(record_, "guide");
}

void ProfileGame::UpdateCurGuide() {
    lazyField("guide") = addCount(GetCurGuide(), 1);
    UpdateGameData();
}

std::string ProfileGame::GetHeadUrl() {
    json& head = lazyField("headUrl");
    if (!head.is_string() || head.get_ref<const std::string&>().empty())
        head = configString("DefaultHeadUrl");
    return head.get<std::string>();
}

void ProfileGame::httpGet(const std::string& url,
                          std::function<void(std::optional<std::string>)> callback) {
    if (!callback) return;
    if (!httpGet_) {
        Log::warn("httpGet {}: no HTTP client installed", url);
        callback(std::nullopt);
        return;
    }
    httpGet_(url, [callback = std::move(callback)](int status, const std::string& body) {
        if (status >= 200 && status <= 206)
            callback(body);
        else
            callback(std::nullopt);
    });
}

void ProfileGame::ShowTips(const std::string& text) {
    if (showTips_)
        showTips_(text);
    else
        Log::info("tip: {}", text);
}

bool ProfileGame::Empty(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return true;
        case json::value_t::boolean:
            return !value.get<bool>();
        case json::value_t::string:
            return value.get_ref<const std::string&>().empty();
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return value.get<double>() == 0;
        case json::value_t::array:
        case json::value_t::object:
            return value.empty();
        default:
            return false;
    }
}

bool ProfileGame::isTableEmpty(const json& value) {
    return !value.is_structured() || value.empty();
}

std::optional<ProfileGame::LocalDate> ProfileGame::FormatUnixTime2Date(std::optional<double> time) {
    if (!time || *time < 0) return std::nullopt;
    const std::tm tm = localTime(*time);
    return LocalDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                     tm.tm_hour,        tm.tm_min,     tm.tm_sec};
}

bool ProfileGame::CheckTwoTimeIsInDay(double a, double b) {
    return localDayNumber(a) == localDayNumber(b);
}

}  // namespace acre
