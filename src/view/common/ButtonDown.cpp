/*
 * Turns an action type into a page of c1 and leaves the button as it was when no page fits.
 */
#include "view/common/ButtonDown.h"

#include "platform/Log.h"
#include "ui/Controller.h"

namespace acre {

void ButtonDown::updateView(Enum::ButtonDownType type) {
    // Types count from 1 and pages from 0: type 4 gives page 3.
    const int page = Enum::value(type) - 1;
    Controller* c1 = getController("c1");
    if (page < 0 || page >= c1->pageCount()) {
        Log::error("ButtonDown {}: no page for the type {}", describe(), Enum::value(type));
        return;
    }
    c1->setSelectedIndex(page);
}

}  // namespace acre
