#include "view/common/Piaozi.h"

#include <string>

#include "framework/Display.h"
#include "framework/manager/UIManager.h"
#include "platform/Log.h"
#include "ui/GTextField.h"
#include "ui/Transition.h"

namespace acre {

void Piaozi::updateView(const ViewArgs& args) {
    const auto* text = args.get<std::string>();
    if (!text) Log::error("Piaozi: opened without a text");
    child<GTextField>("n0").setText(text ? *text : std::string());
    setY((static_cast<float>(display().height) - height()) / 2 + kBandBelowCentre);
    for (BaseWindow* window : UIManage().openWindows())
        if (auto* older = dynamic_cast<Piaozi*>(window); older && older != this) older->makeRoom();
    // The transition belongs to this tip, so its end cannot come after the tip is gone.
    getTransition("t0")->play([this] { close(); });
}

// At once, not tweened: a moving older tip would still lie under the newer one for a moment.
void Piaozi::makeRoom() {
    setY(y() - kStackStep);
}

}  // namespace acre
