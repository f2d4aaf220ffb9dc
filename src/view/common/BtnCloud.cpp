/*
 * Switches between the two looks through controller c1: page 0 is ready, page 1 is resting with
 * its countdown text.
 */
#include "view/common/BtnCloud.h"

#include "ui/Controller.h"
#include "ui/GTextField.h"

namespace acre {

void BtnCloud::ShowTime(const std::string& text) {
    getController("c1")->setSelectedIndex(1);
    child<GTextField>("n2").setText(text);
}

void BtnCloud::ShowNormal() {
    getController("c1")->setSelectedIndex(0);
}

}  // namespace acre
