// The registry generated from the game's own packages (res/ui).
#include <gtest/gtest.h>

#include "framework/ModuleConfig.h"
#include "framework/ModuleConfigSeting.h"

namespace acre {
namespace {

// Each row is one entry of the registry, looked up by group and entry name. The row holds only
// what differs between entries; bgsound, layerTag and single must be the same for all of them and
// are checked against fixed values. In these rows fullScreen is the opposite of both animation and
// modal.
TEST(ShippedRegistry, GuideAndActivityEntries) {
    const auto config = ModuleConfig::makeDefault();
    const struct {
        const char *group, *entry, *url;
        bool animation, fullScreen, modal;
        std::vector<std::string> packages;
    } rows[] = {
        {"Guide", "GuideLayer", "ui://71x1pttcmwfyb", false, true, false, {"Guide"}},
        {"Guide", "GuideChat1", "ui://71x1pttcmwfy0", true, false, true, {"Guide"}},
        {"Guide", "GuideChat2", "ui://71x1pttcmwfy4", true, false, true, {"Guide"}},
        {"Guide", "BtnHand", "ui://71x1pttcmwfy5", true, false, true, {"Guide"}},
        {"Guide", "GuideTanchuang", "ui://71x1pttc9au8c", true, false, true, {"Guide", "Common"}},
        {"Activity", "BoxMain", "ui://vdw3frzelhbw0", true, false, true, {"Activity", "Common"}},
        {"Activity", "ButtonBox", "ui://vdw3frzelhbw8", true, false, true, {"Activity"}},
        {"Activity", "Button1", "ui://vdw3frzelhbw9", true, false, true, {"Activity"}},
        {"Activity", "Button2", "ui://vdw3frzelhbwa", true, false, true, {"Activity"}},
        {"Activity", "Button3", "ui://vdw3frzelhbwb", true, false, true, {"Activity"}},
        {"Activity", "Zhuanpan", "ui://vdw3frzelhbwo", false, true, false, {"Activity", "Common"}},
        {"Activity", "ZhuanpanCell", "ui://vdw3frzelhbwp", true, false, true, {"Activity"}},
        {"Activity", "Zhuanquan", "ui://vdw3frzelhbwq", true, false, true, {"Activity"}},
    };
    for (const auto& r : rows) {
        const ConfigVO* e = config->find(r.group, r.entry);
        // A missing entry ends the whole test here, because the checks below read through e; the
        // rows after it are then not checked.
        ASSERT_NE(e, nullptr) << r.entry;
        EXPECT_EQ(e->URL, r.url) << r.entry;
        EXPECT_EQ(e->animation, r.animation) << r.entry;
        EXPECT_FALSE(e->bgsound) << r.entry;
        EXPECT_EQ(e->fullScreen, r.fullScreen) << r.entry;
        EXPECT_EQ(e->layerTag, 1) << r.entry;
        EXPECT_EQ(e->modal, r.modal) << r.entry;
        EXPECT_EQ(e->pkgName, r.group) << r.entry;
        EXPECT_EQ(e->resName, r.entry) << r.entry;
        EXPECT_TRUE(e->single) << r.entry;
        // The lists are compared in order, so {"Guide", "Common"} would not match {"Common",
        // "Guide"}.
        EXPECT_EQ(e->packageNames, r.packages) << r.entry;
    }
}

TEST(ShippedRegistry, WindowsOfTheGame) {
    const auto config = ModuleConfig::makeDefault();
    const ConfigVO* main = config->find("Main", "MainGame");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->fullScreen);
    EXPECT_TRUE(main->single);
    // The element type of the list is deduced from the first item alone, so that one has to spell
    // out std::pair; the plain braces after it convert to the same type.
    for (auto [group, entry] : {std::pair{"Common", "Tanchuang"},
                                {"Common", "Tanchuang2"},
                                {"Common", "Tanchuang3"},
                                {"Common", "Piaozi"},
                                {"Main", "DingdanNow"},
                                {"Backpack", "BackpackMain"},
                                {"Main", "MainGame"}}) {
        const ConfigVO* e = config->find(group, entry);
        ASSERT_NE(e, nullptr) << entry;
        EXPECT_TRUE(e->window) << entry;
    }
    for (const char* popup : {"Tanchuang", "Tanchuang2", "Tanchuang3"}) {
        // No null check is needed: the loop above has already ended the test if one of these three
        // entries is missing.
        const ConfigVO* e = config->find("Common", popup);
        EXPECT_TRUE(e->modal && e->animation) << popup;
    }
    // The pointer is taken before init runs and read after it, so the flags checked are those of
    // the same entry once init has gone over this test's own registry.
    ConfigVO* piaozi = config->find("Common", "Piaozi");
    ModuleConfigSeting::init(*config);
    EXPECT_FALSE(piaozi->modal);
    EXPECT_FALSE(piaozi->single);
}

}  // namespace
}  // namespace acre
