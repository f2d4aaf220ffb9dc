// The game profile: the player's whole progress as one typed record (FarmRecord), kept in
// memory, saved in the preferences under "GameData" on every change and uploaded to the host
// for cloud storage (forced for balance changes, otherwise at most once per 600 s).
//
// The record keeps every field it was loaded with, known or not. A field missing from a
// loaded record gets its fresh value the first time an accessor needs it; a field of the
// wrong type is dropped at load and then does the same.
//
// This class is the door to the record's areas, each a folder of src/model: its operations keep
// the names the screens and the actions call, and each area's part of the class applies the
// area's rules unit, which reads alone (over values, the tables and the clock): balances
// (balances/ProfileGameBalances.cpp), plots (plots/PlotRules, plots/ProfileGamePlots.cpp),
// daily video counters and wheel tickets (counters/CounterRules,
// counters/ProfileGameCounters.cpp), daily quests (quests/QuestRules,
// quests/ProfileGameQuests.cpp) and the order chain (orders/OrderRules,
// orders/ProfileGameOrders.cpp). The record's storage is this file's ProfileGame.cpp and
// record/.
//
// The outward calls (upload to the host, floating tip, plain GET) go through hooks that the
// host bridge and the screens install; without them the profile logs and carries on.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "model/Enum.h"
#include "model/counters/CounterRules.h"
#include "model/plots/PlotRules.h"
#include "model/profile/PartSignal.h"
#include "model/profile/ProfileBase.h"
#include "model/quests/QuestRules.h"
#include "model/record/FarmRecord.h"
#include "platform/JsonLimits.h"

namespace acre {

class ProfileGame final : public ProfileBase {
  public:
    // Preference keys.
    static constexpr const char* kGameDataKey = "GameData";
    // Unreadable copies are kept under this prefix, one key each ("GameDataBackup.<time>").
    static constexpr const char* kBackupKeyPrefix = "GameDataBackup.";
    static constexpr double kUploadInterval = 600;
    // Saves are stamped after the loaded record's "saveTime" when it lies at most this far
    // ahead of the clock (a clock set back since): the copy saved last still wins the next
    // start. A stamp further ahead is not followed.
    static constexpr double kStampLead = 7 * 24 * 3600;
    // A stored copy beyond these limits is unreadable (a record is a few kilobytes and a
    // handful of levels deep).
    static constexpr JsonLimits kRecordLimits{64, std::size_t(1) << 20};
    // The host profile's texts are kept within these (longer names are cut, longer addresses
    // dropped), and a save beyond kRecordLimits is refused: the game never stores a record
    // that its next start would refuse.
    static constexpr std::size_t kMaxNickNameChars = 64;
    static constexpr std::size_t kMaxHeadUrlBytes = 4096;

    using UploadHook = std::function<void(const std::string& recordText)>;
    using TipsHook = std::function<void(const std::string& text)>;
    using HttpDone = std::function<void(int status, const std::string& body)>;
    using HttpGetHook = std::function<void(const std::string& url, HttpDone done)>;

    // Place ids start here: save id = place id - kPlaceIdBase.
    static constexpr int64_t kPlaceIdBase = 80000;
    // The field shows this many plots: the first places of the place table.
    static constexpr int kFieldPlaces = 9;
    // Random seed rewards draw from this many plants at the head of the plant table.
    static constexpr int kRandomPlants = 9;
    // Item ids of the picture set (4002 is also the accelerator's warehouse id).
    static constexpr int64_t kGoldCoinItemId = 4001;
    static constexpr int64_t kAcceleratorItemId = 4002;
    static constexpr int64_t kInsecticideItemId = 4003;
    // Seconds one acceleration (an accelerator, or the rain cloud on every plot) takes off.
    static constexpr int64_t kAcceleratorTime = plots::kAccelerationTime;
    // Tickets of the wheel after a refill.
    static constexpr int64_t kTurntableRefill = counters::kTicketRefill;
    // The daily quests.
    static constexpr int64_t kQuestDailyLogin = 40001;
    static constexpr int64_t kQuestTimedCoins = 40002;
    static constexpr int64_t kQuestSow = 40003;
    static constexpr int64_t kQuestHarvest = 40004;
    static constexpr int64_t kQuestSpin = 40005;
    static constexpr int64_t kQuestVideo = 40006;
    // Seconds between two claims of the timed quest.
    static constexpr double kTimedQuestWait = quests::kTimedWait;
    // The action that completes this order (the tutorial's) asks the screens for the window
    // kGuideWindow of the Guide group (ActionResult::windows).
    static constexpr int64_t kTutorialDutyId = 20001;
    static constexpr const char* kGuideWindow = "GuideTanchuang";

    ProfileGame();

    // ---- Outward hooks -------------------------------------------------------------------
    void setSendMessage(UploadHook hook) { sendMessage_ = std::move(hook); }
    void setShowTips(TipsHook hook) { showTips_ = std::move(hook); }
    void setHttpGet(HttpGetHook hook) { httpGet_ = std::move(hook); }

    // ---- Choosing, building and saving the record ----------------------------------------
    // Picks the record at start from the local copy and the host's copy (`hostText`, may be
    // empty): the newer "saveTime" wins, the host on a tie. A host copy without "saveTime"
    // carries only a new player's profile: with no local copy the fresh record is built from
    // it and saved with an upload. A copy that is not a JSON object, or lies beyond
    // kRecordLimits, is kept under a backup key and the other copy wins; with neither usable
    // the fresh record starts. Later saves are stamped after the chosen record's "saveTime"
    // (unless it lies more than kStampLead ahead of the clock).
    void InitGameData(const std::string& hostText);
    // Replaces the record with the fresh one (with the host profile's avatar and name, when
    // given and not empty).
    void createRaw(std::optional<std::string> headUrl = std::nullopt,
                   std::optional<std::string> nickName = std::nullopt);
    // Stamps "saveTime", stores the whole record and uploads it when `force` is set or more
    // than 600 s have passed since the last upload. Refused (logged) before InitGameData, so
    // that a stray early save cannot overwrite the stored record, and once a table could not
    // be read (Cfg2Profile::unreadableFiles), so that rules read from it never reach it.
    void UpdateGameData(bool force = false);
    // A save that the preferences did not keep (a full disk, an unwritable folder) tells the
    // player once (a tip), goes to the host, as does every save until one is kept, and is
    // tried again by this, after 5 s, then at doubling intervals up to 5 minutes. The app
    // calls it once a frame.
    void retryFailedSave();
    bool saveFailing() const { return saveFailing_; }
    // The record as it would be stored: integer-keyed maps as arrays, empty maps as "{}".
    std::string encodeRecord() const;
    // The typed record, for the rules and for tests that set a state up: every change through
    // its sections keeps the stored text right.
    FarmRecord& farm() { return farm_; }

    // ---- One change of the record (ProfileGameChange.cpp) -----------------------------------
    // Makes the operations run while it is open one change of the record, for the player's
    // actions: their saves wait for commit(), which saves once (with an upload when any of
    // them asked for one), and the signals they would emit are collected instead. Destroyed
    // without commit() (a check failed, an operation threw), it puts the record back as it was
    // and nothing is saved or emitted. A change opened while another is open joins it: the
    // outer one commits or restores.
    class Change {
      public:
        // `game` must outlive the change, which is a local of one action.
        explicit Change(ProfileGame& game);
        ~Change();
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;
        // Saves once and hands back what the operations announced, each signal and data once,
        // in order. Empty for a joined change.
        std::vector<PartSignal> commit();

      private:
        ProfileGame& game_;
        bool outer_;
        bool committed_ = false;
        FarmRecord before_;
    };

    // ---- Balances (balances/) -------------------------------------------------------------
    int64_t GetGoldCoinNum();
    // Adds `change`, emits RefreshGoldCoinNum, saves with an upload.
    void UpdateGoldCoinNum(int64_t change);
    int64_t GetRedEnvelopesNum();
    // Adds `change`, emits RefreshRedEnvelopesNum, saves with an upload (rewards).
    void UpdateRedEnvelopesNum(int64_t change);
    // Adds `change`, emits RefreshRedEnvelopesNum, throttled save (the host's cash-out).
    void RefreshRedEnvelopesNum(int64_t change);

    // ---- Warehouse (model/record/WarehouseRecord.h) ----------------------------------------
    // The items of a section, in stored order. The reference holds until the warehouse
    // changes or the record is replaced: read it, do not keep it.
    const std::vector<WarehouseItem>& GetWarehouseListByType(Enum::Warehouse section);
    // "num" of the last item with `id`, or 0.
    int64_t GetNumInWarehouseListByTypeAndId(Enum::Warehouse section, int64_t id);
    // Adds `change` to the item (appending it when new, removing it when it reaches 0 or
    // less), then a throttled save.
    void UpdateWarehouseList(Enum::Warehouse section, int64_t id, int64_t change);

    // ---- Tutorial --------------------------------------------------------------------------
    bool IsHaveGuide();
    int64_t GetCurGuide();
    void UpdateCurGuide();

    // ---- Plots (plots/) -------------------------------------------------------------------
    // A plot's stored state (plots/PlotRules.h).
    using PlaceData = PlotState;
    // The place ids, in table order; the field shows the first kFieldPlaces.
    const std::vector<int64_t>& PlaceIDList();
    // The plant a place grows; 0 for a place id not in the table.
    int64_t GetPlantIdByPlaceId(int64_t placeId);
    // The place's own name ("草莓地"); "" for a place id not in the table.
    std::string PlaceNameById(int64_t placeId);
    // Plant columns; "" or 0 for a plant id not in the table.
    std::string PlantNameById(int64_t plantId);
    int64_t GetCostNumBySow(int64_t plantId);        // coins to sow
    int64_t GetTimeNumByGrowUp(int64_t plantId);     // seconds to grow
    int64_t GetHarvestNum(int64_t plantId);          // coins paid at the harvest
    int64_t PlotCostListByPlantID(int64_t plantId);  // unlock price; 0 = open from the start
    int64_t PlotCostListByPlaceID(int64_t placeId);
    // True exactly when the plant offers a free sowing by rewarded video.
    bool IsCanGiveSeedByAd(int64_t plantId);
    const std::vector<int64_t>& GetPlantKeyList();
    static int64_t GetSaveIdByPlaceId(int64_t placeId) { return placeId - kPlaceIdBase; }
    // Bought with coins (a free plot is open without being stored as unlocked).
    bool CheckUnlockPlaceById(int64_t placeId);
    // Stores the place as bought; throttled save.
    void UpdateUnlockPlot(int64_t placeId);
    // A plot is open when its price is 0 or it was bought.
    bool isPlaceOpen(int64_t placeId);
    // A closed plot can be bought when the plot before it is open.
    bool canUnlockPlace(int64_t placeId);
    // The stored state, or Free with end time 0 for a plot never sown (nothing is stored).
    PlaceData GetPlaceDataById(int64_t placeId);
    // Replaces the plot's entry; throttled save, no signal.
    void UpdatePlaceDataById(int64_t placeId, Enum::PlaceType state, double endTime);
    static int64_t GetAcceleratorTime() { return kAcceleratorTime; }
    static int64_t GetAcceleratorId() { return kAcceleratorItemId; }
    // One acceleration of a growing plot: the end time moves kAcceleratorTime earlier; when it
    // is then before now the plot ripens at once, ill when `rollIllness` and the roll says so.
    // Saves the plot and returns its new state. A plot that is not growing is left alone.
    PlaceData acceleratePlace(int64_t placeId, bool rollIllness = true);
    // The rain cloud: one acceleration of every growing plot of the field, illness rolled for
    // each plot that ripens.
    void AllPlaceAccelerate();
    // Whether a plot of the field is growing (what the rain cloud can speed up).
    bool AnyPlaceGrowing();
    // The illness roll: 6 chances in 20, each roll independent.
    bool IsHaveFallIll();
    // A plant drawn uniformly from the first kRandomPlants of the plant table, each draw
    // independent; 0 (logged) when the table is empty.
    int64_t GetRandomPlantId();
    // The place that grows the plant (the later place when two grow it), or nullopt.
    std::optional<int64_t> GetPlaceIdChangeByPlantId(int64_t plantId);

    // ---- Picture addresses (plots/ProfileGamePlots.cpp) ------------------------------------
    std::string GetPlantSeedPicture(int64_t placeId);       // growing plant
    std::string GetPlantMaturePicture(int64_t placeId);     // ripe plant
    std::string GetWarehouseSeedPicture(int64_t placeId);   // seed in the warehouse
    std::string GetWarehouseFruitPicture(int64_t placeId);  // fruit in the warehouse
    static std::string GetGoldCoinPicture();
    static std::string GetAcceleratorPicture();
    static std::string GetInsecticidePicture();
    static std::string GetCloudIcon();
    static std::string GetRedEnvelopesPicture();
    static std::string GetQuestItemIcon(int64_t questType);
    std::string GetSomeonePictureByTurntableKey(int64_t segmentId);

    // ---- Daily video counters (counters/) --------------------------------------------------
    // The daily limit of each kind of video use.
    static const std::map<Enum::PlantAdType, int64_t>& PlantAdTotalNum();
    // The counter of a kind, created when absent (no save). The reference holds until the
    // counters change.
    const counters::Counter& GetUsePlantAdData(Enum::PlantAdType kind);
    // Uses counted today (a count from an earlier day reads as 0, and is cleared in memory).
    int64_t UsePlantAdNumByType(Enum::PlantAdType kind);
    // Uses left today (the limit minus the uses today).
    int64_t HavePlantAdNumByType(Enum::PlantAdType kind);
    // True while the uses today are below the limit.
    bool IsHavePlantAdNum(Enum::PlantAdType kind);
    // Counts one use now (the first of a new day counts 1); throttled save. Does not enforce
    // the limit: offers check IsHavePlantAdNum first.
    void UpdatePlantAdNum(Enum::PlantAdType kind);

    // ---- Wheel tickets and segments (counters/) --------------------------------------------
    // The tickets, created with kTurntableRefill tickets. The reference holds until the
    // tickets change.
    const counters::Counter& GetRotateTurntable();
    // The ticket window of a time: 1 for hours 0-11, 2 for 12-17, 3 for 18-20, 4 for 21-23.
    static int GetIndexRefreshInRotate(double time);
    // The tickets now: back to kTurntableRefill when the last change was on another day or in
    // another window. Throttled save on every call.
    int64_t GetRotateTurntableCount();
    // Adds `change` within the window of the last change; when a new window has begun the
    // tickets are refilled instead and the change is dropped. Throttled save, then
    // RefreshRotateTurntableCount.
    void ChangeRotateTurntableCount(int64_t change);
    const std::vector<int64_t>& GetTurntableKeyList();
    // The segment's row of Farm_zhuanpan, or nullptr.
    const nlohmann::json* GetSomeoneDataByTurntableKey(int64_t segmentId);
    // Sum of the segments' weights, cached once it is above 0.
    int64_t TurntableMaxNum();

    // ---- Daily quests (quests/) ------------------------------------------------------------
    // Progress reports and claims are separate: a report never takes a quest past Available,
    // so a player who goes on playing before claiming keeps the reward.
    const std::vector<int64_t>& GetDailyTasksKey();
    // The quest's row of Farm_Coin, or nullptr.
    const nlohmann::json* GetSomeoneDataByDailyTasksKey(int64_t questId);
    // The day's quests; a list from an earlier day is replaced by the fresh one first
    // (throttled save). Until the day's first quest change every call builds it afresh, so do
    // not keep the reference across another quest call.
    const QuestDay& GetQuestData();
    // A progress report: a sowing (kQuestSow), a harvest (kQuestHarvest), a spin (kQuestSpin),
    // a watched video (kQuestVideo), or the timed quest's wait being over (kQuestTimedCoins).
    // A counting quest counts one and becomes Available at its goal; the timed quest becomes
    // Available once its finish time has come. Available and Received quests stay as they
    // are. Emits RefreshQuest {"id"}; throttled save.
    void ChangeQuestData(int64_t questId);
    // The claim of an Available quest: pays its coins (UpdateGoldCoinNum), then marks it
    // Received, or for the timed quest with count <= Times counts the claim and starts the
    // next wait. Emits RefreshQuest {"id"}; throttled save. False, with nothing paid or
    // changed, for a quest that is not Available.
    bool ClaimQuest(int64_t questId);
    Enum::QuestState GetSomeoneQuestState(int64_t questId);
    int64_t GetSomeoneQuestCount(int64_t questId);
    // When the timed quest's wait ends.
    double GetSomeoneQuestFinishTime();
    // The quest's description with its remaining count (DoCount minus the count done) filled
    // in; the daily login's as it stands; a goal met (but the timed quest's) reads
    // "今天的目标已完成".
    std::string questDescription(int64_t questId);

    // ---- Order chain (orders/) -------------------------------------------------------------
    // The current order; the first of the table the first time (UpdateDutyID). After the last
    // order this is the id after it, which has no row: see isDutyChainFinished.
    int64_t GetDutyID();
    // Emits RefreshDuty; saves with an upload.
    void UpdateDutyID(int64_t dutyId);
    // The order's row of Farm_Duty, or nullptr.
    const nlohmann::json* GetDutyDataById(int64_t dutyId);
    // True once the last order of the table is done (the current id has no row).
    bool isDutyChainFinished();
    // After a harvest of `plantId` (its fruit already in the warehouse): when the warehouse
    // holds every amount the current order asks for, the order is complete: the chain moves
    // to the next order and the order's Rewards (tenths, like the balance) are paid. Otherwise,
    // when the order asks for this plant, emits RefreshSomeOneDutyItem {"plantId"}. The fruit stays
    // in the warehouse. A finished chain does nothing.
    void CheckInfluenceDuty(int64_t plantId);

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

    // ---- The record's JSON: fresh values, reading, bounds -------------------------------------
    // A fresh ad counter ({"count": 0, "useTime": 0}).
    static nlohmann::json freshAdCounter();
    static nlohmann::json freshRecord(std::optional<std::string> headUrl = std::nullopt,
                                      std::optional<std::string> nickName = std::nullopt);
    // Brings a loaded record to the form FarmRecord::load reads: maps to IntKeyMap arrays,
    // fields and entries of the wrong type dropped (logged with `source`), unknown fields kept.
    static void sanitize(nlohmann::json& record, const std::string& source);
    // The host profile's texts bounded: a name cut to kMaxNickNameChars characters, an
    // address longer than kMaxHeadUrlBytes dropped (logged with `where`).
    static void boundProfileTexts(nlohmann::json& record, const std::string& where);
    // Balances and counts lie in 0..kMaxCount: larger stored values are read as kMaxCount,
    // and additions stop there.
    static constexpr int64_t kMaxCount = int64_t(1) << 53;
    // current + change, saturated into 0..kMaxCount.
    static int64_t addCount(int64_t current, int64_t change);
    // A whole number from a JSON number, rounded and held within +-kMaxCount; 0 for anything
    // else (also for a non-finite number, a missing key or a value that is no object).
    static int64_t readInt(const nlohmann::json& value);
    static int64_t readInt(const nlohmann::json& object, const char* key);
    // A number (fraction kept) from a JSON object's field; 0 for anything else.
    static double readNumber(const nlohmann::json& object, const char* key);
    static nlohmann::json freshQuestData();
    double lastUploadTime() const { return lastUpload_; }

  private:
    // Emits `signal` with `data`, or inside a Change keeps it for the change's commit.
    void announce(int signal, const nlohmann::json& data = nullptr);
    void upload(const std::string& text, double saveTime);
    // Stores the last save's text; true when the store kept it. The first failure tells the
    // player and plans a retry.
    bool storeLocally();
    // Where this run's saves take their stamps from, after the record was loaded.
    void followLoadedStamp();
    void keepUnreadable(const std::string& text, const char* which, const char* why);
    // A usable record from `text`, or nullopt (the text then kept under a backup key).
    std::optional<nlohmann::json> decode(const std::string& text, const char* which);
    void addToRedEnvelopes(int64_t change);
    // The list entry of a quest (restored when the record lost it), or nullopt (logged) for a
    // quest without a list position.
    std::optional<quests::Entry> questEntry(int64_t questId);
    // The quest's list position (its Type), or 0 (logged) when it has none.
    int64_t questPosition(int64_t questId);
    // RefreshQuest, then a throttled save.
    void finishQuestChange(int64_t questId);

    // Replaces the whole record (loaded, made new or put back) by a sanitized one.
    void replaceRecord(nlohmann::json record) { farm_.load(std::move(record)); }
    // The warehouse, first the fresh stock when the record had none.
    WarehouseRecord& warehouse();

    FarmRecord farm_;
    // What the open Change holds back: whether to save (and upload), and the announcements.
    struct Pending {
        bool save = false;
        bool force = false;
        std::vector<PartSignal> announced;
    };
    std::optional<Pending> pending_;
    bool initialised_ = false;
    double lastUpload_ = 0;
    double lastSave_ = 0;   // "saveTime" of the last save, or of the loaded record
    std::string saveText_;  // reused by every save, so that it stops allocating
    static constexpr double kSaveRetryFirst = 5;
    static constexpr double kSaveRetryLast = 300;
    bool saveFailing_ = false;  // the last save's text is not kept locally
    double retryAt_ = 0;
    double retryDelay_ = kSaveRetryFirst;
    UploadHook sendMessage_;
    TipsHook showTips_;
    HttpGetHook httpGet_;
    // Not saved: rebuilt from the tables on first use.
    std::map<int64_t, int64_t> plantToPlace_;
    int64_t turntableTotal_ = 0;
};

}  // namespace acre
