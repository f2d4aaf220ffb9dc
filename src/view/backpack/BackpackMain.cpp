#include "view/backpack/BackpackMain.h"

#include "framework/manager/UIManager.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "ui/Controller.h"
#include "ui/GList.h"
#include "view/backpack/BackpackMainCell.h"

namespace acre {

void BackpackMain::onInit() {
    if (auto* list = getChild<GList>("n9"))
        list->setItemRenderer([this](int index, GObject& item) {
            // The list renders only while this window lives; the entries are read afresh,
            // since the warehouse may have changed shape since the last look.
            const auto& entries = Profile::Game().GetWarehouseListByType(kind_);
            auto* cell = dynamic_cast<BackpackMainCell*>(&item);
            if (cell && index >= 0 && static_cast<size_t>(index) < entries.size())
                cell->setEntry(kind_, entries[static_cast<size_t>(index)]);
        });
}

void BackpackMain::updateView(const ViewArgs&) {
    ShowList();
}

void BackpackMain::ShowList() {
    const auto& entries = Profile::Game().GetWarehouseListByType(kind_);
    const int count = static_cast<int>(entries.size());
    if (Controller* tab = getController("c1")) tab->setSelectedIndex(Enum::value(kind_) - 1);
    if (Controller* page = getController("c2")) page->setSelectedIndex(count == 0 ? 1 : 0);
    if (auto* list = getChild<GList>("n9")) list->setNumItems(count);
}

void BackpackMain::showKind(Enum::Warehouse kind) {
    kind_ = kind;
    ShowList();
}

void BackpackMain::n1onClick(EventContext&) {
    // An item's floating tip belongs to the warehouse: it goes with it.
    for (BaseWindow* w : UIManage().openWindows())
        if (w->configVO()->resName == "Piaozi") w->close();
    close();
}

void BackpackMain::n4onClick(EventContext&) {
    showKind(Enum::Warehouse::Fruit);
}

void BackpackMain::n5onClick(EventContext&) {
    showKind(Enum::Warehouse::Seed);
}

void BackpackMain::n6onClick(EventContext&) {
    showKind(Enum::Warehouse::Accelerator);
}

}  // namespace acre
