/*
 * Checks which C++ class the creator hook set by the fixture gives to an object that UIPackage
 * builds from a package item. The tests put entries into the shared ModuleConfig, create items by
 * package and item name, and tell the results apart with dynamic_cast. Packages and entries have
 * to be in place before createObject runs, because the class is chosen while the object is built.
 * The last test leaves binding aside and opens one window twice through UIManager, to see what the
 * init of ModuleConfigSeting does to its entry.
 */
#include "FrameworkTest.h"
#include "framework/ModuleConfigSeting.h"
#include "platform/Log.h"

namespace acre::test {
namespace {

class ViewBindingTest : public FrameworkTest {
  protected:
    void SetUp() override { UIObjectFactory::setExtensionCreator(&ViewBinding::extensionCreator); }
};

TEST_F(ViewBindingTest, ItemsWithoutEntryStayPlain) {
    ASSERT_NE(UIPackage::addPackage("ui/Common"), nullptr);
    ASSERT_NE(UIPackage::addPackage("ui/Loading"), nullptr);
    window("Dialog", "d0", 2);
    // Plain has no entry in a known group; Loading has no group at all.
    for (auto [pkg, item] : {std::pair{"Common", "Plain"}, std::pair{"Loading", "ModalLayer"}}) {
        auto obj = UIPackage::createObject(pkg, item);
        EXPECT_EQ(dynamic_cast<BoundView*>(obj.get()), nullptr) << item;
        EXPECT_NE(dynamic_cast<GComponent*>(obj.get()), nullptr) << item;
    }
    auto dialog = UIPackage::createObject("Common", "Dialog");
    auto* bound = dynamic_cast<ProbeWindow*>(dialog.get());
    ASSERT_NE(bound, nullptr);
    // Compares pointers: the window has to hold the registered entry itself, not an equal copy.
    EXPECT_EQ(bound->configVO(), ModuleConfig::get().find("Common", "Dialog"));
}

TEST_F(ViewBindingTest, LowerCaseItemBindsToRaisedEntry) {
    ASSERT_NE(UIPackage::addPackage("ui/Main"), nullptr);
    ConfigVO& cell = add({.URL = "ui://mn000001c0", .pkgName = "Main", .resName = "Cell"});
    // "cell" differs from the entry in its first letter only.
    auto obj = UIPackage::createObject("Main", "cell");
    auto* bound = dynamic_cast<BoundView*>(obj.get());
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->configVO(), &cell);
    // Only the first letter is raised: "Cell" must not match an entry "CELL".
    EXPECT_EQ(ModuleConfig::get().forItem("Main", "cELL"), nullptr);
}

TEST_F(ViewBindingTest, EntryWithoutClassGetsTheFrameworkBaseOfItsKind) {
    ASSERT_NE(UIPackage::addPackage("ui/Main"), nullptr);
    ASSERT_NE(UIPackage::addPackage("ui/Common"), nullptr);
    ModuleConfig::get().add({.URL = "ui://mn000001b0", .pkgName = "Main", .resName = "BtnOk"});
    ModuleConfig::get().add(
        {.URL = "ui://cm000001d0", .pkgName = "Common", .resName = "Dialog", .window = true});
    ModuleConfig::get().add({.URL = "ui://mn000001c0", .pkgName = "Main", .resName = "Cell"});
    // Has to exist before the first creation, since the message is logged once per entry and a
    // later capture would miss it.
    LogCapture log;
    auto button = UIPackage::createObject("Main", "BtnOk");
    auto dialog = UIPackage::createObject("Common", "Dialog");
    auto cell = UIPackage::createObject("Main", "cell");
    EXPECT_NE(dynamic_cast<BaseButton*>(button.get()), nullptr);
    EXPECT_NE(dynamic_cast<BaseWindow*>(dialog.get()), nullptr);
    EXPECT_NE(dynamic_cast<BaseView*>(cell.get()), nullptr);
    // Without the window flag an entry gets the plain view base.
    EXPECT_EQ(dynamic_cast<BaseWindow*>(cell.get()), nullptr);
    EXPECT_TRUE(log.contains("binding of Common/Dialog: no class registered"));
    log.clear();
    auto again = UIPackage::createObject("Common", "Dialog");
    EXPECT_NE(dynamic_cast<BaseWindow*>(again.get()), nullptr);
    EXPECT_FALSE(log.contains("no class registered"));  // said once per entry
}

TEST_F(ViewBindingTest, PiaoziOverriddenToNeitherModalNorSingle) {
    // init changes the registered entry in place, so this reference shows the new flags.
    ConfigVO& piaozi = window("Piaozi", "pz", 4, true, true);
    ModuleConfigSeting::init(ModuleConfig::get());
    EXPECT_FALSE(piaozi.modal);
    EXPECT_FALSE(piaozi.single);
    EXPECT_TRUE(piaozi.animation);

    makeScene();
    UIManager::get().openWinView(&piaozi);
    UIManager::get().openWinView(&piaozi);
    frame();  // the first open of a package loads it on a later frame
    GComponent& top = layer(UIVIEWTYPE::TOPLAYER);
    // A second open adds another window instead of bringing back the first, which is what not
    // being single means.
    ASSERT_EQ(top.numChildren(), 2);
    EXPECT_NE(top.getChildAt(0), top.getChildAt(1));
    EXPECT_FALSE(modal()->visible());
    EXPECT_EQ(modal()->parent(), scene);
}

}  // namespace
}  // namespace acre::test
