// Registers the behaviour classes of the farm's main screen and field with the view binding.
#pragma once

namespace acre {

void registerFarmViews();

}  // namespace acre
