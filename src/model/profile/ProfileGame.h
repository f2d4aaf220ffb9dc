// The game profile: the player's whole progress as one JSON record, kept in memory, saved in
// the preferences under "GameData" on every change and uploaded to the host for cloud
// storage (forced for balance changes, otherwise at most once per 600 s).
//
// The record keeps every field it was loaded with, known or not. Integer-keyed maps are held
// in the IntKeyMap form. A field missing from a loaded record gets its fresh value the first
// time an accessor needs it; a field of the wrong type is dropped at load and then does the
// same.
//
// The outward calls (upload to the host, floating tip, plain GET) go through hooks that the
// host bridge and the screens install; without them the profile logs and carries on.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "model/Enum.h"
#include "model/profile/ProfileBase.h"

namespace acre {

class ProfileGame final : public ProfileBase {
  public:
    // Preference keys.
    static constexpr const char* kGameDataKey = "GameData";
    // Unreadable copies are kept under this prefix, one key each ("GameDataBackup.<time>").
    static constexpr const char* kBackupKeyPrefix = "GameDataBackup.";
    static constexpr double kUploadInterval = 600;

    using UploadHook = std::function<void(const std::string& recordText)>;
    using TipsHook = std::function<void(const std::string& text)>;
    using HttpDone = std::function<void(int status, const std::string& body)>;
    using HttpGetHook = std::function<void(const std::string& url, HttpDone done)>;

    ProfileGame();

    // ---- Outward hooks -------------------------------------------------------------------
    void setSendMessage(UploadHook hook) { sendMessage_ = std::move(hook); }
    void setShowTips(TipsHook hook) { showTips_ = std::move(hook); }
    void setHttpGet(HttpGetHook hook) { httpGet_ = std::move(hook); }

    // ---- Choosing, building and saving the record ----------------------------------------
    // Picks the record at start from the local copy and the host's copy (`hostText`, may be
    // empty): the newer "saveTime" wins, the host on a tie. A host copy without "saveTime"
    // carries only a new player's profile: with no local copy the fresh record is built from
    // it and saved with an upload. A copy that is not a JSON object is kept under a backup
    // key and the other copy wins; with neither usable the fresh record starts.
    void InitGameData(const std::string& hostText);
    // Replaces the record with the fresh one (with the host profile's avatar and name, when
    // given and not empty).
    void createRaw(std::optional<std::string> headUrl = std::nullopt,
                   std::optional<std::string> nickName = std::nullopt);
    // Stamps "saveTime", stores the whole record and uploads it when `force` is set or more
    // than 600 s have passed since the last upload. Refused (logged) before InitGameData, so
    // that a stray early save cannot overwrite the stored record.
    void UpdateGameData(bool force = false);
    // The record as it would be stored: integer-keyed maps as arrays, empty maps as "{}".
    std::string encodeRecord();

    // ---- Balances --------------------------------------------------------------------------
    int64_t GetGoldCoinNum();
    // Adds `change`, emits RefreshGoldCoinNum, saves with an upload.
    void UpdateGoldCoinNum(int64_t change);
    int64_t GetRedEnvelopesNum();
    // Adds `change`, emits RefreshRedEnvelopesNum, saves with an upload (rewards).
    void UpdateRedEnvelopesNum(int64_t change);
    // Adds `change`, emits RefreshRedEnvelopesNum, throttled save (the host's cash-out).
    void RefreshRedEnvelopesNum(int64_t change);

    // ---- Warehouse -------------------------------------------------------------------------
    // The live item list ({"id", "num"} objects) of a section. The reference holds until the
    // record changes shape (another section added, the record replaced): do not keep it.
    nlohmann::json& GetWarehouseListByType(Enum::Warehouse section);
    // "num" of the last item with `id`, or 0.
    int64_t GetNumInWarehouseListByTypeAndId(Enum::Warehouse section, int64_t id);
    // Adds `change` to the item (appending it when new, removing it when it reaches 0 or
    // less), then a throttled save.
    void UpdateWarehouseList(Enum::Warehouse section, int64_t id, int64_t change);

    // ---- Tutorial --------------------------------------------------------------------------
    bool IsHaveGuide();
    int64_t GetCurGuide();
    void UpdateCurGuide();

    // ---- Host profile and outward calls ----------------------------------------------------
    // "headUrl", first set to the default avatar address when absent or empty.
    std::string GetHeadUrl();
    // GET of `url`; `callback` runs once, with the body for a status 200 to 206, else nullopt.
    void httpGet(const std::string& url,
                 std::function<void(std::optional<std::string> body)> callback);
    // The floating tip with `text`.
    void ShowTips(const std::string& text);

    // ---- Utilities -------------------------------------------------------------------------
    struct LocalDate {
        int year, month, day, hour, min, sec;
        bool operator==(const LocalDate&) const = default;
    };
    // True for null (absent), false, "", 0 and an empty array or object.
    static bool Empty(const nlohmann::json& value);
    // True when a collection has no entries (anything that is no collection has none).
    static bool isTableEmpty(const nlohmann::json& value);
    // The local calendar fields of `time`; nullopt for an absent or negative time.
    static std::optional<LocalDate> FormatUnixTime2Date(std::optional<double> time);
    // Both times on the same local calendar date.
    static bool CheckTwoTimeIsInDay(double a, double b);

    // ---- Record access for the rules of plots, counters, quests and orders -----------------
    nlohmann::json& record() { return record_; }
    // The field `name`, first given its fresh value when absent. Fields with a fresh value:
    // dutyID, goldCoinNum, guide, redEnvelopes, saveTime, unlockPlaceTab, placeDataList,
    // usePlantAdNumTab, warehouseList, rotateTurntableCountData, questData.
    nlohmann::json& lazyField(const std::string& name);
    // A fresh ad counter ({"count": 0, "useTime": 0}).
    static nlohmann::json freshAdCounter();
    static nlohmann::json freshRecord(std::optional<std::string> headUrl = std::nullopt,
                                      std::optional<std::string> nickName = std::nullopt);
    // Brings a loaded record to the in-memory form: maps to IntKeyMap arrays, fields and
    // entries of the wrong type dropped (logged with `source`), unknown fields kept.
    static void sanitize(nlohmann::json& record, const std::string& source);
    // A whole number from a JSON number, rounded; 0 for anything else (also for a missing
    // key or a value that is no object).
    static int64_t readInt(const nlohmann::json& value);
    static int64_t readInt(const nlohmann::json& object, const char* key);
    double lastUploadTime() const { return lastUpload_; }

  private:
    static double now();
    void upload(const std::string& text, double saveTime);
    void keepUnreadable(const std::string& text, const char* which, const char* why);
    // A usable record from `text`, or nullopt (the text then kept under a backup key).
    std::optional<nlohmann::json> decode(const std::string& text, const char* which);
    void addToRedEnvelopes(int64_t change);

    nlohmann::json record_;
    bool initialised_ = false;
    double lastUpload_ = 0;
    nlohmann::json scratchList_;
    UploadHook sendMessage_;
    TipsHook showTips_;
    HttpGetHook httpGet_;
};

}  // namespace acre
