/*
 * Ties five order view classes to the components of the same names in UI package Main, through the
 * shared ViewBinding; the strings are lookup names, so renaming a component means changing its
 * line here.
 */
#include "view/main/OrderViews.h"

#include "framework/view/ViewBinding.h"
#include "view/main/BtnDingdan.h"
#include "view/main/DingdanCell.h"
#include "view/main/DingdanNow.h"
#include "view/main/DingdanNowCell.h"
#include "view/main/MainDingdan.h"

namespace acre {

void registerOrderViews() {
    ViewBinding& binding = ViewBinding::get();
    binding.registerClass<MainDingdan>("Main", "MainDingdan");
    binding.registerClass<DingdanCell>("Main", "DingdanCell");
    binding.registerClass<DingdanNow>("Main", "DingdanNow");
    binding.registerClass<DingdanNowCell>("Main", "DingdanNowCell");
    binding.registerClass<BtnDingdan>("Main", "BtnDingdan");
}

}  // namespace acre
