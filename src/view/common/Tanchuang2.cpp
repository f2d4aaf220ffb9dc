/*
 * Fills the popup from the opener's record and keeps a copy, from which a later tap on n4 takes
 * its callback.
 */
#include "view/common/Tanchuang2.h"

#include "platform/Log.h"
#include "ui/GButton.h"
#include "ui/GLoader.h"
#include "view/common/PopupTip.h"

namespace acre {

void Tanchuang2::updateView(const ViewArgs& args) {
    if (const auto* given = args.get<Tanchuang2Args>()) {
        data_ = *given;
    } else {
        Log::error("Tanchuang2: opened without a Tanchuang2Args record");
        data_ = {};
    }
    child<GTextField>("txt_title").setText(data_.title);
    child<GLoader>("n6").setURL(data_.url);
    child<GButton>("n4").setTitle(data_.btnStr1);
    showPopupTip(getChild<GTextField>("n7"), data_.tipStr);
}

void Tanchuang2::n1onClick(EventContext&) {
    close();
}

void Tanchuang2::n4onClick(EventContext&) {
    // Runs a copy, since a callback that opens this popup again would replace data_ during the
    // call.
    if (std::function<void()> run = data_.callFunc1) run();
    close();
}

}  // namespace acre
