/*
 * Draws a fruit row and answers its button. updateView sets the page of "c1" from the progress,
 * and the click reads that page back instead of counting again, so the button acts on what the row
 * shows.
 */
#include "view/main/DingdanNowCell.h"

#include "framework/view/BaseWindow.h"
#include "model/cfg2profile/Lang.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "platform/Log.h"
#include "ui/Controller.h"
#include "ui/GLoader.h"
#include "ui/GProgressBar.h"
#include "ui/GTextField.h"
#include "view/main/OrderFruits.h"

namespace acre {

void DingdanNowCell::updateView(const ViewArgs& args) {
    const auto* record = args.get<nlohmann::json>();
    if (!record) {
        Log::error("DingdanNowCell: no fruit slot record");
        return;
    }
    record_ = *record;
    const FruitProgress fruit =
        showFruitProgress(record_, *getChild<GLoader>("n0"), *getChild<GProgressBar>("n2"));
    child<GTextField>("n1").setText(Profile::Game().PlantNameById(fruit.plantId));
    // Exactly enough counts as enough: 5 owned of 5 selects Enough, 4 of 5 selects NotEnough.
    getController("c1")->setSelectedIndex(fruit.need <= fruit.owned ? Enough : NotEnough);
}

void DingdanNowCell::n3onClick(EventContext&) {
    if (getController("c1")->selectedIndex() == Enough) {
        ProfileGame& game = Profile::Game();
        game.ShowTips(lang().formatString(
            "ORDER_FRUIT_ENOUGH", game.PlantNameById(ProfileGame::readInt(record_, "plantId"))));
        return;
    }
    // Back to the field: the window that holds the list of this row closes.
    for (GObject* up = parent(); up; up = up->parent()) {
        if (auto* window = dynamic_cast<BaseWindow*>(up)) {
            window->close();
            return;
        }
    }
}

}  // namespace acre
