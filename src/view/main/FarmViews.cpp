/*
 * Pairs the main screen, field and tip classes with component names of the package Main. The order
 * panel's classes are not in this list, so registering here does not cover them.
 */
#include "view/main/FarmViews.h"

#include "framework/view/ViewBinding.h"
#include "view/main/MainGame.h"
#include "view/main/MainLand.h"
#include "view/main/MainLandCell.h"
#include "view/main/MainTips.h"
#include "view/main/Shouhuo.h"

namespace acre {

void registerFarmViews() {
    ViewBinding& binding = ViewBinding::get();
    binding.registerClass<MainGame>("Main", "MainGame");
    binding.registerClass<MainLand>("Main", "MainLand");
    binding.registerClass<MainLandCell>("Main", "MainLandCell");
    binding.registerClass<MainTips>("Main", "MainTips");
    binding.registerClass<Shouhuo>("Main", "Shouhuo");
}

}  // namespace acre
