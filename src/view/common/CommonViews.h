// Registers the classes of the Common package's popups, widgets and buttons.
#pragma once

namespace acre {

void registerCommonViews();

}  // namespace acre
