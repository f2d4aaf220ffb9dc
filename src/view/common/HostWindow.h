// Opening one of the host app's windows (cash-out, ranking, invitation, daily benefit,
// accelerator shop, avatar) from a button. Without the host SDK (the desktop loop-back) no
// host shows it, so a floating tip says that the feature lives in the host app.
#pragma once

#include <string_view>

namespace acre {

void openHostWindow(std::string_view winName);

}  // namespace acre
