/*
 * Shows the current order as a list of fruits with a heading and a reward. updateView stores the
 * fruit records in fruits_, and the renderer set up in onInit hands each row its record by index,
 * so the list and fruits_ must keep the same length.
 */
#include "view/main/DingdanNow.h"

#include <string>

#include "model/cfg2profile/Cfg2Profile.h"
#include "model/cfg2profile/Lang.h"
#include "model/cfg2profile/auto/Cfg2Profile_Farm_Duty.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "platform/Log.h"
#include "ui/GList.h"
#include "ui/GTextField.h"
#include "view/common/RedEnvelopeText.h"
#include "view/main/DingdanNowCell.h"
#include "view/main/MainDingdan.h"
#include "view/main/OrderFruits.h"

namespace acre {

void DingdanNow::onInit() {
    auto* list = getChild<GList>("n7");
    list->setItemRenderer([this](int index, GObject& item) {
        auto* cell = dynamic_cast<DingdanNowCell*>(&item);
        // Guards the index into fruits_ and the type of the row; an item that fails is logged and
        // left as it was.
        if (!cell || index < 0 || index >= static_cast<int>(fruits_.size())) {
            Log::error("DingdanNow: no fruit for list item {}", index);
            return;
        }
        cell->updateView(ViewArgs::of(fruits_[index]));
    });
    list->setNumItems(0);
}

void DingdanNow::updateView(const ViewArgs&) {
    const int64_t dutyId = Profile::Game().GetDutyID();
    // Assigned before setNumItems, because the renderer reads fruits_ for the rows being filled.
    fruits_ = orderFruits(dutyId);
    child<GList>("n7").setNumItems(static_cast<int>(fruits_.size()));
    auto& table = cfgTable<Cfg2Profile_Farm_Duty>();
    // An order id without a table row means the chain is finished, so the heading says that
    // instead of a level.
    const bool open = table.getRowData(dutyId) != nullptr;
    child<GTextField>("n4").setText(open
                                        ? lang().formatString("ORDER_LEVEL", table.getLevel(dutyId))
                                        : MainDingdan::chainDoneText());
    child<GTextField>("n6").setText(formatRedEnvelopes(table.getRewards(dutyId)));
}

void DingdanNow::n3onClick(EventContext&) {
    close();
}

void DingdanNow::n5onClick(EventContext&) {
    close();
}

}  // namespace acre
