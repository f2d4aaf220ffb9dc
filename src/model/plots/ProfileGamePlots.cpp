// ProfileGame, part: the plots of the field in the record, by the rules of PlotRules.h, their
// tables and the addresses of their pictures.
#include <algorithm>

#include "model/cfg2profile/Cfg2Profile.h"
#include "model/cfg2profile/auto/Cfg2Profile_Farm2_plant.h"
#include "model/cfg2profile/auto/Cfg2Profile_Farm_Plant.h"
#include "model/cfg2profile/auto/Cfg2Profile_Farm_zhuanpan.h"
#include "model/plots/PlotRules.h"
#include "model/profile/ProfileGame.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Service.h"

namespace acre {
using Enum::PlaceType;

namespace {

Cfg2Profile_Farm2_plant& places() {
    return cfgTable<Cfg2Profile_Farm2_plant>();
}

Cfg2Profile_Farm_Plant& plants() {
    return cfgTable<Cfg2Profile_Farm_Plant>();
}

std::string picture(const char* package, int64_t item) {
    return "ui://" + std::string(package) + "/" + std::to_string(item);
}

}  // namespace

// The reference points to the list cached in the table module, in stored order; the field
// functions below rely on that order.
const std::vector<int64_t>& ProfileGame::PlaceIDList() {
    return places().getKeyList();
}

int64_t ProfileGame::GetPlantIdByPlaceId(int64_t placeId) {
    return places().getPlantID(placeId);
}

std::string ProfileGame::PlaceNameById(int64_t placeId) {
    return places().getName(placeId);
}

std::string ProfileGame::PlantNameById(int64_t plantId) {
    return plants().getPlantname(plantId);
}

int64_t ProfileGame::GetCostNumBySow(int64_t plantId) {
    return plants().getCoinCost(plantId);
}

int64_t ProfileGame::GetTimeNumByGrowUp(int64_t plantId) {
    return plants().getTime(plantId);
}

int64_t ProfileGame::GetHarvestNum(int64_t plantId) {
    return plants().getPlantValue(plantId);
}

int64_t ProfileGame::PlotCostListByPlantID(int64_t plantId) {
    return plants().getPlotCost(plantId);
}

// The price hangs on the plant, not on the place: the place row gives the plant id and the plant
// row gives the plot cost.
int64_t ProfileGame::PlotCostListByPlaceID(int64_t placeId) {
    return PlotCostListByPlantID(GetPlantIdByPlaceId(placeId));
}

bool ProfileGame::IsCanGiveSeedByAd(int64_t plantId) {
    // Only the value 1 allows it; any other number in the column means no.
    return plants().getVedio(plantId) == 1;
}

const std::vector<int64_t>& ProfileGame::GetPlantKeyList() {
    return plants().getKeyList();
}

// Tells only whether the plot is in the record's unlocked set. A plot with price 0 is open without
// being there, so isPlaceOpen is the question to ask for use of the plot.
bool ProfileGame::CheckUnlockPlaceById(int64_t placeId) {
    return farm_.plots.unlocked.get().has(GetSaveIdByPlaceId(placeId));
}

// Records the unlock and nothing more; canUnlockPlace is not asked here, so callers check it and
// handle the price themselves.
void ProfileGame::UpdateUnlockPlot(int64_t placeId) {
    farm_.plots.unlock(GetSaveIdByPlaceId(placeId));
    UpdateGameData();
}

bool ProfileGame::isPlaceOpen(int64_t placeId) {
    return plots::isOpen(PlotCostListByPlaceID(placeId), CheckUnlockPlaceById(placeId));
}

bool ProfileGame::canUnlockPlace(int64_t placeId) {
    // The plot before is found as placeId - 1, so neighbouring plots need consecutive place ids in
    // the table.
    return plots::onSale(isPlaceOpen(placeId), isPlaceOpen(placeId - 1));
}

// Returns a copy: changing it does not reach the record, which is written through
// UpdatePlaceDataById.
ProfileGame::PlaceData ProfileGame::GetPlaceDataById(int64_t placeId) {
    return farm_.plots.states.get().at(GetSaveIdByPlaceId(placeId));
}

// State and end time are replaced together, so a caller that changes just one has to pass the
// current value of the other.
void ProfileGame::UpdatePlaceDataById(int64_t placeId, PlaceType state, double endTime) {
    farm_.plots.setState(GetSaveIdByPlaceId(placeId), {state, endTime});
    UpdateGameData();
}

// Applies one acceleration to a plot, stores the result and returns it, so the caller can see
// whether the plant ripened or fell ill.
ProfileGame::PlaceData ProfileGame::acceleratePlace(int64_t placeId, bool rollIllness) {
    const PlaceData data = GetPlaceDataById(placeId);
    // The rule would leave such a plot unchanged anyway; returning here also avoids writing and
    // saving it for nothing.
    if (data.state != PlaceType::GrowUp) return data;
    // The illness roll is passed as a function so that a random number is drawn only when the
    // plant ripens now. With rollIllness false the && stops before the draw, and the plant can
    // only become Mature.
    const PlaceData after = plots::accelerated(
        data, now(), [this, rollIllness] { return rollIllness && IsHaveFallIll(); });
    UpdatePlaceDataById(placeId, after.state, after.endTime);
    return after;
}

void ProfileGame::AllPlaceAccelerate() {
    const std::vector<int64_t>& list = PlaceIDList();
    // Only the first kFieldPlaces rows of the place table are plots of the field; the minimum
    // keeps the loop inside a table with fewer rows.
    const size_t field = std::min<size_t>(list.size(), kFieldPlaces);
    for (size_t i = 0; i < field; ++i) acceleratePlace(list[i]);
}

// Looks at the same plots as AllPlaceAccelerate, so false means that call would change nothing.
bool ProfileGame::AnyPlaceGrowing() {
    const std::vector<int64_t>& list = PlaceIDList();
    const size_t field = std::min<size_t>(list.size(), kFieldPlaces);
    for (size_t i = 0; i < field; ++i)
        if (GetPlaceDataById(list[i]).state == PlaceType::GrowUp) return true;
    return false;
}

// Draws a new number on each call, so two calls can disagree; a caller keeps the answer instead of
// asking again.
bool ProfileGame::IsHaveFallIll() {
    return plots::rollsIll(Service<Random>::get());
}

// Picks one of the first kRandomPlants plants in table order, each with the same chance, or of all
// plants when the table is shorter.
int64_t ProfileGame::GetRandomPlantId() {
    const std::vector<int64_t>& keys = GetPlantKeyList();
    const int64_t count = std::min<int64_t>(static_cast<int64_t>(keys.size()), kRandomPlants);
    // Must come before the roll, because the range 1 to 0 holds no number to draw.
    if (count == 0) {
        Log::error("random plant: the plant table {} is empty", Cfg2Profile_Farm_Plant::kTableName);
        return 0;
    }
    // The roll runs from 1 to count while the list is indexed from 0: with 5 plants, a roll of 5
    // takes keys[4].
    return keys[static_cast<size_t>(Service<Random>::get().uniform(1, count) - 1)];
}

// Finds the place that grows a plant, the reverse of GetPlantIdByPlaceId. The order check uses it
// to get from the plant an order names to the fruit in the warehouse, which is filed by place id.
std::optional<int64_t> ProfileGame::GetPlaceIdChangeByPlantId(int64_t plantId) {
    // Built from the whole place table on the first call and kept. If two places share a plant,
    // the later row wins.
    if (plantToPlace_.empty())
        for (int64_t placeId : PlaceIDList()) plantToPlace_[GetPlantIdByPlaceId(placeId)] = placeId;
    // Looked up with find, since operator[] would add an entry of 0 for an unknown plant and later
    // report it as a place.
    auto it = plantToPlace_.find(plantId);
    if (it == plantToPlace_.end()) return std::nullopt;
    return it->second;
}

// This and the next three take a place id, not a plant id, because the picture columns are in the
// place table; a caller that has a plant id converts it with GetPlaceIdChangeByPlantId first.
std::string ProfileGame::GetPlantSeedPicture(int64_t placeId) {
    return picture("Common", places().getPic1(placeId));
}

std::string ProfileGame::GetPlantMaturePicture(int64_t placeId) {
    return picture("Common", places().getPic2(placeId));
}

std::string ProfileGame::GetWarehouseSeedPicture(int64_t placeId) {
    return picture("Common", places().getHouse(placeId));
}

std::string ProfileGame::GetWarehouseFruitPicture(int64_t placeId) {
    return picture("Common", places().getGains(placeId));
}

std::string ProfileGame::GetGoldCoinPicture() {
    return picture("Common", kGoldCoinItemId);
}

std::string ProfileGame::GetAcceleratorPicture() {
    return picture("Common", kAcceleratorItemId);
}

std::string ProfileGame::GetInsecticidePicture() {
    return picture("Common", kInsecticideItemId);
}

std::string ProfileGame::GetCloudIcon() {
    return "ui://Common/cloud";
}

std::string ProfileGame::GetRedEnvelopesPicture() {
    // This picture is in the "Activity" package, like those of the wheel segments, while the item
    // pictures above are in "Common".
    return picture("Activity", 106);
}

std::string ProfileGame::GetQuestItemIcon(int64_t questType) {
    return "ui://Quest/q" + std::to_string(questType);
}

std::string ProfileGame::GetSomeonePictureByTurntableKey(int64_t segmentId) {
    return picture("Activity", cfgTable<Cfg2Profile_Farm_zhuanpan>().getPic(segmentId));
}

}  // namespace acre
