/*
 * Pairs view classes with component names of the package Guide. The names are plain strings, so
 * the compiler does not notice a misspelt one or a class paired with another component's name.
 */
#include "view/guide/GuideViews.h"

#include "framework/view/ViewBinding.h"
#include "view/guide/BtnHand.h"
#include "view/guide/GuideChat1.h"
#include "view/guide/GuideChat2.h"
#include "view/guide/GuideLayer.h"
#include "view/guide/GuideTanchuang.h"

namespace acre {

void registerGuideViews() {
    ViewBinding& binding = ViewBinding::get();
    binding.registerClass<GuideLayer>("Guide", "GuideLayer");
    binding.registerClass<GuideTanchuang>("Guide", "GuideTanchuang");
    binding.registerClass<GuideChat1>("Guide", "GuideChat1");
    binding.registerClass<GuideChat2>("Guide", "GuideChat2");
    binding.registerClass<BtnHand>("Guide", "BtnHand");
}

}  // namespace acre
