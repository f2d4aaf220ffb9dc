// The behaviour classes of the Backpack package.
#pragma once

namespace acre {

void registerBackpackViews();

}  // namespace acre
