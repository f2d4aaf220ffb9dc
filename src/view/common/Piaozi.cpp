#include "view/common/Piaozi.h"

#include <string>

#include "platform/Log.h"
#include "ui/GTextField.h"
#include "ui/Transition.h"

namespace acre {

void Piaozi::updateView(const ViewArgs& args) {
    const auto* text = args.get<std::string>();
    if (!text) Log::error("Piaozi: opened without a text");
    child<GTextField>("n0").setText(text ? *text : std::string());
    // The transition belongs to this tip, so its end cannot come after the tip is gone.
    getTransition("t0")->play([this] { close(); });
}

}  // namespace acre
