// The behaviour classes of the Activity package: the spin wheel and the treasure box.
#pragma once

namespace acre {

void registerActivityViews();

}  // namespace acre
