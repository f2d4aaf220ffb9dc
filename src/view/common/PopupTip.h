// The tip line that every common popup shows under its picture: hidden when there is no tip.
#pragma once

#include <string>

#include "ui/GTextField.h"

namespace acre {

inline void showPopupTip(GTextField* line, const std::string& tip) {
    if (!line) return;
    line->setText(tip);
    line->setVisible(!tip.empty());
}

}  // namespace acre
