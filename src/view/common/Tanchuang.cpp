#include "view/common/Tanchuang.h"

#include <algorithm>

#include "platform/Log.h"
#include "ui/Controller.h"
#include "ui/GButton.h"
#include "ui/GLoader.h"
#include "view/common/PopupTip.h"

namespace acre {

void Tanchuang::updateView(const ViewArgs& args) {
    if (const auto* given = args.get<TanchuangArgs>()) {
        data_ = *given;
    } else {
        Log::error("Tanchuang: opened without a TanchuangArgs record");
        data_ = {};
    }
    const int page = data_.selectIndex;
    if (page < 0 || page > 2) Log::error("Tanchuang: selectIndex {} is not 0, 1 or 2", page);
    getController("c1")->setSelectedIndex(std::clamp(page, 0, 2));
    child<GTextField>("txt_title").setText(data_.title);
    child<GLoader>("n6").setURL(data_.url);
    auto* first = getChild<GButton>("n2");
    switch (getController("c1")->selectedIndex()) {
        case 0:
            first->setVisible(true);
            first->setTitle(data_.btnStr1);
            break;
        case 1: {
            first->setVisible(!data_.btnStr1.empty());
            first->setTitle(data_.btnStr1);
            auto& buy = child<GButton>("n3");
            buy.setTitle(data_.btnStr2);
            // Without the video button the buy button (and its coin) takes the middle of the
            // space the two would share: no gap where the first one was.
            const float y = data_.btnStr1.empty() ? kAloneBuyY : kBuyY;
            buy.setPosition(buy.x(), y);
            GObject& coin = child<GObject>("n9");
            coin.setPosition(coin.x(), y + kCoinInButtonY);
            break;
        }
        default:
            child<GButton>("n4").setTitle(data_.btnStr1);
            break;
    }
    showPopupTip(getChild<GTextField>("n7"), data_.tipStr);
}

void Tanchuang::runAndClose(const std::function<void()>& action) {
    // A copy: the action may open this single popup again with another record.
    if (std::function<void()> run = action) run();
    close();
}

void Tanchuang::n1onClick(EventContext&) {
    close();
}

void Tanchuang::n2onClick(EventContext&) {
    runAndClose(data_.callFunc1);
}

void Tanchuang::n3onClick(EventContext&) {
    runAndClose(data_.callFunc2);
}

void Tanchuang::n4onClick(EventContext&) {
    runAndClose(data_.callFunc1);
}

}  // namespace acre
