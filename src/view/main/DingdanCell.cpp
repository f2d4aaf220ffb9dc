/*
 * Draws one fruit's progress and keeps its record, so that the slot can be drawn again without
 * being handed the record anew. Both a new record and a matching harvest signal end in show().
 */
#include "view/main/DingdanCell.h"

#include <string>

#include "model/profile/ProfileGame.h"
#include "model/signal/SignalGamePlay.h"
#include "ui/GLoader.h"
#include "ui/GProgressBar.h"
#include "ui/GTextField.h"
#include "view/common/RecordPart.h"
#include "view/main/OrderFruits.h"

namespace acre {

void DingdanCell::updateView(const ViewArgs& args) {
    const auto* record = args.get<nlohmann::json>();
    if (!record) return;
    record_ = *record;
    show();
}

void DingdanCell::show() {
    // The order panel calls this on its slots directly, including one that was never given a
    // fruit.
    if (record_.is_null()) return;
    const FruitProgress fruit = showFruitProgress(record_, *getChild<GLoader>("img_item1"),
                                                  *getChild<GProgressBar>("bar_1"));
    // Not capped: more than asked reads as such (7/5).
    getChild<GTextField>("txt_item1")
        ->setText(std::to_string(fruit.owned) + "/" + std::to_string(fruit.need));
}

void DingdanCell::addSlot() {
    addPartSlot(*this, SignalGamePlay::get().RefreshSomeOneDutyItem,
                &DingdanCell::onRefreshSomeOneDutyItem);
}

void DingdanCell::onRefreshSomeOneDutyItem(const nlohmann::json& data) {
    // The signal's data only tells which plant changed; what is drawn still comes from the kept
    // record_.
    if (ProfileGame::readInt(data, "plantId") == ProfileGame::readInt(record_, "plantId")) show();
}

}  // namespace acre
