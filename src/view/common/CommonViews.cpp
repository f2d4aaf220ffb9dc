/*
 * Binds components of the Common package to the classes that give them behaviour, keyed by package
 * and component name. Code that asks for a child by its class, as Coin1 does for Head, relies on
 * the matching line here.
 */
#include "view/common/CommonViews.h"

#include "framework/view/ViewBinding.h"
#include "view/common/BtnCha.h"
#include "view/common/BtnCloud.h"
#include "view/common/BtnMusic.h"
#include "view/common/BtnTixian.h"
#include "view/common/Button1small.h"
#include "view/common/Button2small.h"
#include "view/common/ButtonDown.h"
#include "view/common/ButtonTab.h"
#include "view/common/ButtonUp.h"
#include "view/common/Coin1.h"
#include "view/common/Coin2.h"
#include "view/common/Head.h"
#include "view/common/Piaozi.h"
#include "view/common/Tanchuang.h"
#include "view/common/Tanchuang2.h"
#include "view/common/Tanchuang3.h"

namespace acre {

void registerCommonViews() {
    ViewBinding& binding = ViewBinding::get();
    binding.registerClass<Tanchuang>("Common", "Tanchuang");
    binding.registerClass<Tanchuang2>("Common", "Tanchuang2");
    binding.registerClass<Tanchuang3>("Common", "Tanchuang3");
    // An opening tip finds the older ones by casting the open windows to this class, so the
    // stacking of tips relies on this binding.
    binding.registerClass<Piaozi>("Common", "Piaozi");
    binding.registerClass<Coin1>("Common", "Coin1");
    binding.registerClass<Coin2>("Common", "Coin2");
    binding.registerClass<Head>("Common", "Head");
    // BtnCha, BtnTixian, the two small buttons, ButtonTab and ButtonUp add nothing to their bases;
    // BtnCloud, BtnMusic and ButtonDown have methods that change their look.
    binding.registerClass<BtnCha>("Common", "BtnCha");
    binding.registerClass<BtnCloud>("Common", "BtnCloud");
    binding.registerClass<BtnMusic>("Common", "BtnMusic");
    binding.registerClass<BtnTixian>("Common", "BtnTixian");
    binding.registerClass<Button1small>("Common", "Button1small");
    binding.registerClass<Button2small>("Common", "Button2small");
    binding.registerClass<ButtonDown>("Common", "ButtonDown");
    binding.registerClass<ButtonTab>("Common", "ButtonTab");
    binding.registerClass<ButtonUp>("Common", "ButtonUp");
}

}  // namespace acre
