/*
 * Binds item names of the Activity package to the C++ classes that give those items their
 * behaviour, covering the wheel, its cells, the box window and its buttons.
 */
#include "view/activity/ActivityViews.h"

#include "framework/view/ViewBinding.h"
#include "view/activity/BoxMain.h"
#include "view/activity/Button1.h"
#include "view/activity/Button2.h"
#include "view/activity/Button3.h"
#include "view/activity/ButtonBox.h"
#include "view/activity/Zhuanpan.h"
#include "view/activity/ZhuanpanCell.h"
#include "view/activity/Zhuanquan.h"

namespace acre {

void registerActivityViews() {
    ViewBinding& binding = ViewBinding::get();
    // The strings are looked up at run time, so renaming an item in the package needs the same
    // change here.
    binding.registerClass<Zhuanpan>("Activity", "Zhuanpan");
    binding.registerClass<Zhuanquan>("Activity", "Zhuanquan");
    binding.registerClass<ZhuanpanCell>("Activity", "ZhuanpanCell");
    binding.registerClass<BoxMain>("Activity", "BoxMain");
    binding.registerClass<Button1>("Activity", "Button1");
    binding.registerClass<Button2>("Activity", "Button2");
    binding.registerClass<Button3>("Activity", "Button3");
    binding.registerClass<ButtonBox>("Activity", "ButtonBox");
}

}  // namespace acre
