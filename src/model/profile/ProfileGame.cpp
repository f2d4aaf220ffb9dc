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
    json record = FarmRecord::fresh();
    if (headUrl && !headUrl->empty()) record["headUrl"] = *headUrl;
    if (nickName && !nickName->empty()) record["nickName"] = *nickName;
    boundProfileTexts(record, "host profile");
    return record;
}

WarehouseRecord& ProfileGame::warehouse() {
    if (!farm_.warehouse) farm_.warehouse = WarehouseRecord::fresh();
    return *farm_.warehouse;
}

std::string ProfileGame::encodeRecord() const {
    std::string text;
    farm_.writeText(text);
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
    const double* loaded = farm_.profile.saveTime.find();
    const double stamp = loaded ? *loaded : 0;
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
    farm_.profile.saveTime.set(saveTime);
    farm_.writeText(saveText_);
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
    const int64_t guide = farm_.profile.guide.get();
    return guide >= 0 && guide <= 2;
}

int64_t ProfileGame::GetCurGuide() {
    const int64_t* guide = farm_.profile.guide.find();
    return guide ? *guide : 0;
}

void ProfileGame::UpdateCurGuide() {
    farm_.profile.guide.set(addCount(GetCurGuide(), 1));
    UpdateGameData();
}

std::string ProfileGame::GetHeadUrl() {
    Field<std::string>& head = farm_.profile.headUrl;
    if (head.get().empty()) head.set(configString("DefaultHeadUrl"));
    return head.get();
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
