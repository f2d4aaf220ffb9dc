// The game's own UI packages under res/ui, loaded with the real toolkit: every package loads,
// every component is made, drawn, paged through and animated without a logged fault, and the
// children, controllers, transitions and addresses that the screens rely on are where the
// screens look for them.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "UiTest.h"
#include "platform/Log.h"
#include "support/RecordingCanvas.h"
#include "ui/Controller.h"
#include "ui/GButton.h"
#include "ui/GList.h"
#include "ui/GLoader.h"
#include "ui/GProgressBar.h"
#include "ui/GTextField.h"
#include "ui/Transition.h"

namespace acre::test {
namespace {

namespace fs = std::filesystem;

// Built once, on the first call. ACRE_SOURCE_DIR has to be defined as a string when this is
// compiled.
const fs::path& uiFolder() {
    static const fs::path folder = fs::path(ACRE_SOURCE_DIR) / "res" / "ui";
    return folder;
}

// Doubles as the exact set of folders expected under res/ui: a package added there has to be added
// here too, or the first test fails. loadAll adds them in this order.
const std::vector<std::string> kPackages = {"Loading",  "Main",     "Common", "Guide",
                                            "Activity", "Backpack", "Quest"};

// Gives the fault lines themselves and not a count, so that comparing the result with "" prints
// them when a test fails.
std::string faults(const LogCapture& log) {
    std::string out;
    for (const auto& line : log.lines()) {
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // rfind a prefix test.
        if (line.rfind("ERROR", 0) == 0 || line.rfind("WARN", 0) == 0) out += line + "\n";
    }
    return out;
}

// Loads the packages, makes items by address and finds nested children by path. The packages are
// not loaded by the fixture itself: each test calls loadAll, and so chooses whether its LogCapture
// starts before or after the loading.
class GamePackagesTest : public UiTest {
  protected:
    // ASSERT_NE returns from this function only: a failed load marks the test as failed and leaves
    // the later packages unloaded, but the calling test goes on.
    void loadAll() {
        for (const auto& name : kPackages) {
            ASSERT_NE(UIPackage::addPackage((uiFolder() / name).string()), nullptr) << name;
        }
    }

    // "n9/di_1/n2": children by name, through the component a loader holds.
    static GObject* at(GComponent* from, const std::string& path) {
        // Takes one name per turn. For "n9/di_1/n2", n9 is looked up in `from` and di_1 in n9;
        // di_1 is a loader, so n2 is looked up in the component it holds. An unknown name, or a
        // step that has no component to search, gives null. An empty path gives `from` back.
        std::stringstream parts(path);
        std::string part;
        GObject* o = from;
        while (std::getline(parts, part, '/')) {
            auto* c = dynamic_cast<GComponent*>(o);
            // Comes after the plain cast so that it overrides it: for a loader the search goes on
            // in what it holds, and a null component() ends the walk just below.
            if (auto* l = dynamic_cast<GLoader*>(o)) c = l->component();
            if (!c) return nullptr;
            o = c->getChild(part);
            if (!o) return nullptr;
        }
        return o;
    }

    // Gives null both when nothing was made and when the object is not a component; in the second
    // case the object is destroyed here, as `obj` still owns it.
    std::unique_ptr<GComponent> make(const std::string& url) {
        auto obj = UIPackage::createObjectFromURL(url);
        if (!dynamic_cast<GComponent*>(obj.get())) return nullptr;
        // The cast above has already shown the type, so the static_cast is sound, and ownership
        // passes straight from one pointer to the other.
        return std::unique_ptr<GComponent>(static_cast<GComponent*>(obj.release()));
    }
};

TEST_F(GamePackagesTest, EveryComponentIsMadeDrawnPagedAndAnimatedWithoutFaults) {
    // Starts before loadAll, so that faults logged while the packages load are counted as well.
    LogCapture log;
    loadAll();
    ASSERT_EQ(faults(log), "");

    std::set<std::string> seen;
    for (const auto& dir : fs::directory_iterator(uiFolder())) seen.insert(dir.path().stem());
    // Directory iteration has no set order, hence the sets. The comparison fails for a folder
    // missing from kPackages as well as for a name without a folder, and a plain file lying in
    // res/ui counts as an entry too.
    EXPECT_EQ(seen, std::set<std::string>(kPackages.begin(), kPackages.end()))
        << "every package folder is one of the game's packages";

    for (const auto& name : kPackages) {
        const UIPackage* pkg = UIPackage::getByName(name);
        for (const auto& item : pkg->items()) {
            if (item->type != PackageItem::Type::Component) continue;
            SCOPED_TRACE(name + "/" + item->name);
            auto made = make(pkg->url(*item));
            ASSERT_NE(made, nullptr);
            // Kept because the next step moves ownership to the root; the pointer serves until the
            // component is removed and destroyed at the end of this pass.
            GComponent* c = made.get();
            root->addChild(std::move(made));
            for (const auto& cd : item->component->controllers) {
                Controller* ctrl = c->getController(cd.name);
                ASSERT_NE(ctrl, nullptr);
                // Selecting each page in turn puts the controller's gears to work on all of them.
                // The page named by the package's definition is selected again afterwards, so the
                // transitions and the drawing below start from there.
                for (int p = 0; p < ctrl->pageCount(); ++p) ctrl->setSelectedIndex(p);
                ctrl->setSelectedIndex(cd.selected);
            }
            for (int i = 0; i < c->numChildren(); ++i) {
                // Three items make each list that is a direct child create and fill rows, so its
                // item component is exercised too. Lists deeper down are left alone.
                if (auto* list = dynamic_cast<GList*>(c->getChildAt(i))) list->setNumItems(3);
            }
            for (const auto& td : item->component->transitions) {
                Transition* t = c->getTransition(td.name);
                ASSERT_NE(t, nullptr);
                bool done = false;
                t->play([&done] { done = true; });
                // 120 steps of 1/30 make 4 seconds. The flag is set only by the end callback, so a
                // transition that is still running by then fails.
                frames(120, 1.0 / 30);
                EXPECT_TRUE(done) << td.name << " ends within 4 s";
            }
            RecordingCanvas canvas;
            root->draw(canvas);
            for (const auto& call : canvas.calls()) {
                // For an image call `what` is taken as a file path, which shows that the pictures
                // the component draws are there on disk.
                if (call.op == "image") {
                    EXPECT_TRUE(fs::exists(call.what)) << call.what;
                }
            }
            root->removeChild(c);
            // Destroys the component now and not at the end of a later frame, so that whatever its
            // destruction logs still counts against it in the check below.
            GObject::destroyRemoved();
            EXPECT_EQ(faults(log), "");
            // Without this, one faulty component would make each one after it fail as well.
            log.clear();
        }
    }
}

// Children that the screens reach by name, with the kind they take them as.
enum class Kind { Any, Text, Loader, Button, Bar, List, Component };

// One expectation: the item to make, the path that `at` follows inside it, and the kind that
// isKind has to confirm.
struct ChildCase {
    std::string item;  // Package/Item
    std::string path;
    Kind kind;
};

// Apart from Any, which accepts everything and even null, each kind is a dynamic_cast: it passes
// for derived classes too and is false for null. Component therefore accepts whatever is built on
// GComponent.
bool isKind(GObject* o, Kind k) {
    switch (k) {
        case Kind::Any:
            return true;
        case Kind::Text:
            return dynamic_cast<GTextField*>(o);
        case Kind::Loader:
            return dynamic_cast<GLoader*>(o);
        case Kind::Button:
            return dynamic_cast<GButton*>(o);
        case Kind::Bar:
            return dynamic_cast<GProgressBar*>(o);
        case Kind::List:
            return dynamic_cast<GList*>(o);
        case Kind::Component:
            return dynamic_cast<GComponent*>(o);
    }
    // Reached only with a value outside the enum.
    return false;
}

// Single children are spelled out in the table and the numbered or shared ones are added by the
// loops after it. Names have to match the package files to the letter, QusetCell included.
std::vector<ChildCase> childCases() {
    std::vector<ChildCase> cases = {
        {"Loading/LoadingView", "version", Kind::Text},
        {"Loading/LoadingView", "progressBar", Kind::Bar},
        {"Loading/LoadingView", "progressBar/title", Kind::Text},
        {"Main/MainGame", "n0", Kind::Any},
        {"Main/MainGame", "n1", Kind::Button},
        {"Main/MainGame", "n2", Kind::Component},
        {"Main/MainGame", "n3", Kind::Component},
        {"Main/MainGame", "n4", Kind::Button},
        {"Main/MainGame", "n5", Kind::Any},
        {"Main/MainGame", "n6", Kind::Any},
        {"Main/MainGame", "n9", Kind::Component},
        {"Main/MainGame", "n16", Kind::Loader},
        {"Main/MainGame", "n17", Kind::Component},
        {"Main/MainGame", "n18", Kind::Component},
        {"Main/MainGame", "n19", Kind::Button},
        {"Main/MainGame", "n9/di_1/n2", Kind::Button},
        {"Main/MainGame", "n9/di_1/n2/n3", Kind::Loader},
        {"Main/MainGame", "n2/n1/n1", Kind::Loader},
        {"Main/MainGame", "n2/n2", Kind::Button},
        {"Main/MainGame", "n2/n3", Kind::Text},
        {"Main/MainGame", "n2/n4", Kind::Any},
        {"Main/MainGame", "n3/n1", Kind::Any},
        {"Main/MainGame", "n3/n3", Kind::Text},
        {"Main/MainGame", "n19/n2", Kind::Text},
        {"Main/MainGame", "n18/n1", Kind::List},
        {"Main/MainGame", "n18/n2", Kind::Button},
        {"Main/Shouhuo", "n4", Kind::Loader},
        {"Main/Shouhuo", "n8", Kind::Text},
        {"Main/Shouhuo", "n9", Kind::Text},
        {"Main/MainLandCell", "n2", Kind::Button},
        {"Main/MainLandCell", "n4", Kind::Loader},
        {"Main/MainLandCell", "txt_time", Kind::Text},
        {"Main/MainLandCell", "n5", Kind::Any},
        {"Main/MainLandCell", "n7", Kind::Text},
        {"Main/MainLandCell", "n8", Kind::Text},
        {"Main/MainDingdan", "txt_dingdan", Kind::Text},
        {"Main/MainDingdan", "btn_dingdan", Kind::Button},
        {"Main/DingdanCell", "img_item1", Kind::Loader},
        {"Main/DingdanCell", "bar_1", Kind::Bar},
        {"Main/DingdanCell", "txt_item1", Kind::Text},
        {"Main/DingdanNow", "n3", Kind::Button},
        {"Main/DingdanNow", "n4", Kind::Text},
        {"Main/DingdanNow", "n5", Kind::Button},
        {"Main/DingdanNow", "n6", Kind::Text},
        {"Main/DingdanNow", "n7", Kind::List},
        {"Main/DingdanNowCell", "n0", Kind::Loader},
        {"Main/DingdanNowCell", "n1", Kind::Text},
        {"Main/DingdanNowCell", "n2", Kind::Bar},
        {"Main/DingdanNowCell", "n3", Kind::Button},
        {"Main/MainUnlock", "n4", Kind::Button},
        {"Common/Tanchuang3", "n4", Kind::Button},
        {"Common/Tanchuang3", "n7", Kind::Text},
        {"Common/Tanchuang3", "txt_title", Kind::Text},
        {"Common/Piaozi", "n0", Kind::Text},
        {"Common/ButtonDown", "n3", Kind::Any},
        {"Common/ButtonDown", "n4", Kind::Any},
        {"Common/ButtonUp", "n3", Kind::Any},
        {"Common/ButtonUp", "n4", Kind::Any},
        {"Guide/GuideLayer", "window", Kind::Any},
        {"Guide/GuideLayer", "n6", Kind::Component},
        {"Guide/GuideLayer", "n7", Kind::Component},
        {"Guide/GuideLayer", "handPoint", Kind::Button},
        {"Guide/GuideChat1", "n2", Kind::Text},
        {"Guide/GuideTanchuang", "btn_1", Kind::Button},
        {"Guide/GuideTanchuang", "btn_cha", Kind::Button},
        {"Activity/Zhuanpan", "n15", Kind::Button},
        {"Activity/Zhuanpan", "n19", Kind::Button},
        {"Activity/Zhuanpan", "n21", Kind::Text},
        {"Activity/Zhuanpan", "item1", Kind::Component},
        {"Activity/ZhuanpanCell", "n1", Kind::Loader},
        {"Activity/ZhuanpanCell", "n2", Kind::Text},
        {"Activity/BoxMain", "n1", Kind::Button},
        {"Activity/BoxMain", "n4", Kind::Button},
        {"Activity/BoxMain", "n5", Kind::Text},
        {"Activity/BoxMain", "n7", Kind::Button},
        {"Activity/BoxMain", "n8", Kind::Button},
        {"Activity/BoxMain", "n9", Kind::Button},
        {"Backpack/BackpackMain", "n1", Kind::Button},
        {"Backpack/BackpackMain", "n4", Kind::Button},
        {"Backpack/BackpackMain", "n5", Kind::Button},
        {"Backpack/BackpackMain", "n6", Kind::Button},
        {"Backpack/BackpackMain", "n9", Kind::List},
        {"Backpack/BackpackMainCell", "n10", Kind::Loader},
        {"Backpack/BackpackMainCell", "n11", Kind::Text},
        {"Quest/QuestMain", "n1", Kind::List},
        {"Quest/QuestMain", "n2", Kind::Button},
        {"Quest/QusetCell", "n0", Kind::Loader},
        {"Quest/QusetCell", "n1", Kind::Text},
        {"Quest/QusetCell", "n2", Kind::Text},
        {"Quest/QusetCell", "n6", Kind::Text},
        {"Quest/QusetCell", "n3", Kind::Button},
        {"Quest/QusetCell", "n4", Kind::Button},
    };
    // For i = 1 this adds "di_1" and "di_1/n2": the loader itself, and a button inside the
    // component it holds. The second therefore also shows that the loader has been filled when the
    // item is made.
    for (int i = 1; i <= 9; ++i) {
        cases.push_back({"Main/MainLand", "di_" + std::to_string(i), Kind::Loader});
        cases.push_back({"Main/MainLand", "di_" + std::to_string(i) + "/n2", Kind::Button});
    }
    for (int i = 1; i <= 4; ++i) {
        cases.push_back({"Main/MainDingdan", "img_item" + std::to_string(i), Kind::Component});
        // i - 1 runs from 0 to 3, which gives n10 to n13.
        cases.push_back({"Main/MainGame", "n1" + std::to_string(i - 1), Kind::Button});
    }
    for (int i = 1; i <= 8; ++i) {
        cases.push_back({"Activity/Zhuanquan", "item" + std::to_string(i), Kind::Component});
    }
    // Tanchuang3 has n7 and txt_title in the table as well, so these are checked twice for it, to
    // no effect.
    for (const std::string popup : {"Tanchuang", "Tanchuang2", "Tanchuang3"}) {
        cases.push_back({"Common/" + popup, "n1", Kind::Button});
        cases.push_back({"Common/" + popup, "txt_title", Kind::Text});
        cases.push_back({"Common/" + popup, "n7", Kind::Text});
    }
    // Tanchuang3 is left out: its n4 is in the table, and its loaders are the item_ ones added
    // further down.
    for (const std::string popup : {"Tanchuang", "Tanchuang2"}) {
        cases.push_back({"Common/" + popup, "n4", Kind::Button});
        cases.push_back({"Common/" + popup, "n6", Kind::Loader});
    }
    cases.push_back({"Common/Tanchuang", "n2", Kind::Button});
    cases.push_back({"Common/Tanchuang", "n3", Kind::Button});
    for (const std::string i : {"1", "2", "3"}) {
        cases.push_back({"Common/Tanchuang3", "item_" + i, Kind::Loader});
        cases.push_back({"Common/Tanchuang3", "txt_" + i, Kind::Text});
    }
    // The four pieces that the mask test below measures. Any kind will do, since only their
    // position and size are read there.
    for (const std::string guide : {"n0", "n1", "n2", "n3"}) {
        cases.push_back({"Guide/GuideLayer", guide, Kind::Any});
    }
    return cases;
}

TEST_F(GamePackagesTest, ScreensFindTheChildrenTheyUseAsTheKindTheyUse) {
    loadAll();
    // Starts after loadAll, unlike in the first test: here only the faults raised by making the
    // items count.
    LogCapture log;
    for (const auto& c : childCases()) {
        // Made afresh for each case and owned by this pass, so `child` must not be kept beyond it.
        auto item = make("ui://" + c.item);
        ASSERT_NE(item, nullptr) << c.item;
        GObject* child = at(item.get(), c.path);
        EXPECT_NE(child, nullptr) << c.item << " " << c.path;
        // A null child has been reported already. Without the guard it would pass as Kind::Any and
        // fail a second time as any other kind.
        if (child) {
            EXPECT_TRUE(isKind(child, c.kind)) << c.item << " " << c.path;
        }
    }
    EXPECT_EQ(faults(log), "");
}

TEST_F(GamePackagesTest, ControllersHaveThePagesTheScreensSelect) {
    loadAll();
    // Each case holds the item, the path to the controller's owner, the controller's name and its
    // page count. An empty path means the item itself.
    const std::vector<std::tuple<std::string, std::string, std::string, int>> cases = {
        {"Main/MainLandCell", "", "c1", 4},  {"Main/DingdanNowCell", "", "c1", 2},
        {"Main/MainGame", "n14", "c1", 2},   {"Main/MainGame", "n15", "c1", 2},
        {"Common/Tanchuang", "", "c1", 3},   {"Common/Tanchuang3", "", "c1", 3},
        {"Common/ButtonDown", "", "c1", 4},  {"Common/BtnCloud", "", "c1", 2},
        {"Guide/GuideLayer", "n7", "c1", 2}, {"Backpack/BackpackMain", "", "c2", 2},
        {"Quest/QusetCell", "", "c1", 3},
    };
    for (const auto& [item, path, name, pages] : cases) {
        auto c = make("ui://" + item);
        // Only a component can own controllers, so a child of another type becomes null here and
        // is caught by the same assertion as a missing one.
        auto* owner = path.empty() ? c.get() : dynamic_cast<GComponent*>(at(c.get(), path));
        ASSERT_NE(owner, nullptr) << item << " " << path;
        Controller* ctrl = owner->getController(name);
        ASSERT_NE(ctrl, nullptr) << item << " " << path << " " << name;
        // The count has to match exactly, so a page added to the package fails here just as a
        // removed one does.
        EXPECT_EQ(ctrl->pageCount(), pages) << item << " " << path << " " << name;
    }
    for (const auto& [item, name] :
         std::vector<std::pair<std::string, std::string>>{{"Main/MainGame", "t0"},
                                                          {"Main/MainGame", "t1"},
                                                          {"Main/MainLandCell", "t0"},
                                                          {"Main/Shouhuo", "t0"},
                                                          {"Common/Piaozi", "t0"}}) {
        // The item is a temporary that lives until this statement ends, so the transition is only
        // compared with null and never kept.
        EXPECT_NE(make("ui://" + item)->getTransition(name), nullptr) << item << " " << name;
    }
}

TEST_F(GamePackagesTest, QuestPanelSlidesInAndOutOfTheMainScreen) {
    loadAll();
    // Not put on the stage: the positions read below are relative to the main screen itself.
    auto main = make("ui://Main/MainGame");
    GObject* panel = main->getChild("n18");
    // Copied before anything moves, since t1 has to bring the panel back to exactly this point.
    const PointF hidden = panel->position();
    EXPECT_GE(hidden.y, 1600) << "out of sight until it slides in, also on a 640 x 1500 stage";
    main->getTransition("t0")->play();
    // One second at the default step; the slide has to be over by then.
    frames(60);
    // The panel's bottom edge has to lie above 1136, the same height that the mask test below
    // scans.
    EXPECT_LT(panel->position().y + panel->height(), 1136) << "shown whole";
    main->getTransition("t1")->play();
    frames(60);
    EXPECT_EQ(panel->position(), hidden);
}

// The tutorial's mask is drawn in the package around the first plot's tip button; the layer
// and the main screen both sit at the top of the stage, so the hole must be where that
// button is, and a tap on the button must reach it through the layer.
TEST_F(GamePackagesTest, TutorialMaskLeavesTheFirstPlotsTipButtonOpen) {
    loadAll();
    auto mainScreen = make("ui://Main/MainGame");
    // The root takes ownership in the next line, so plain pointers are kept for the lookups that
    // follow.
    GComponent* mainPtr = mainScreen.get();
    root->addChild(std::move(mainScreen));
    auto guide = make("ui://Guide/GuideLayer");
    GComponent* guidePtr = guide.get();
    // Added after the main screen, so that the tap at the end has to get through the layer.
    root->addChild(std::move(guide));

    auto* cellLoader = dynamic_cast<GLoader*>(at(mainPtr, "n9/di_1"));
    ASSERT_NE(cellLoader, nullptr);
    // Done before the tip is measured, because a change of page can move or show objects through
    // the controller's gears.
    cellLoader->component()->getController("c1")->setSelectedIndex(2);  // a free plot
    GObject* tip = at(mainPtr, "n9/di_1/n2");
    ASSERT_NE(tip, nullptr);
    // The tip sits inside a loader in the main screen and the masks inside the guide layer, so the
    // corners of both are converted to global coordinates before they are compared.
    const PointF topLeft = tip->localToGlobal({0, 0});
    const PointF bottomRight = tip->localToGlobal({tip->width(), tip->height()});

    struct Box {
        float x0, y0, x1, y1;
    };
    std::vector<Box> masks;
    for (const std::string name : {"n0", "n1", "n2", "n3"}) {
        GObject* m = guidePtr->getChild(name);
        const PointF a = m->localToGlobal({0, 0});
        const PointF b = m->localToGlobal({m->width(), m->height()});
        masks.push_back({a.x, a.y, b.x, b.y});
        // Two boxes overlap only if they do so on both axes. The strict signs let a mask touch the
        // tip: with a tip running from x = 100 to 200, a mask that ends at 100 does not count, as
        // 100 > 100 is false.
        EXPECT_FALSE(a.x < bottomRight.x && b.x > topLeft.x && a.y < bottomRight.y &&
                     b.y > topLeft.y)
            << name << " covers the tip button";
    }
    auto covered = [&](float x, float y) {
        for (const auto& m : masks) {
            // The left and top edges belong to a box, the right and bottom ones do not, so where
            // two masks meet edge to edge a point on the seam still counts as covered.
            if (x >= m.x0 && x < m.x1 && y >= m.y0 && y < m.y1) return true;
        }
        return false;
    };
    // The hole may be larger than the button by up to this much on each side; points within that
    // border are not checked.
    const float margin = 12;
    // Tries a point every 4 units, 160 across and 284 down, 45440 in all. ASSERT_TRUE stops at the
    // first uncovered one, which keeps a misplaced mask from printing thousands of failures.
    for (float x = 0; x < 640; x += 4) {
        for (float y = 0; y < 1136; y += 4) {
            const bool nearTip = x > topLeft.x - margin && x < bottomRight.x + margin &&
                                 y > topLeft.y - margin && y < bottomRight.y + margin;
            if (!nearTip) {
                ASSERT_TRUE(covered(x, y)) << "uncovered at " << x << ", " << y;
            }
        }
    }

    int taps = 0;
    tip->addClickListener([&taps](EventContext&) { ++taps; });
    // The middle of the button, as far from the masks around it as a tap can be.
    tap((topLeft.x + bottomRight.x) / 2, (topLeft.y + bottomRight.y) / 2);
    EXPECT_EQ(taps, 1) << "the tap goes through the layer to the tip button";
    // A tap elsewhere on the stage must not reach the tip, so the count stays where it was.
    tap(320, 600);
    EXPECT_EQ(taps, 1);
}

// A wait on a silent server lasts up to half a minute: its spinner turns for as long as it
// shows, and stands still once it has gone.
TEST_F(GamePackagesTest, TheModalWaitsSpinnerTurnsWhileItShows) {
    loadAll();
    root->setModalWaitURL("ui://Loading/ModalWaiting");
    root->showModalWait();
    // The wait is expected to be the root's last child right after it is shown.
    auto* wait = dynamic_cast<GComponent*>(root->getChildAt(root->numChildren() - 1));
    ASSERT_NE(wait, nullptr);
    GObject& spinner = *wait->getChild("n1");
    // A first sample shortly after the start: the angle has to have left 0 already.
    frame(0.3);
    const float early = spinner.rotation();
    EXPECT_GT(early, 0);
    frames(120);  // two seconds: past a whole turn, still turning
    // Only a difference is asked for, not a larger angle, because a new turn may have begun in
    // between.
    EXPECT_NE(spinner.rotation(), early);
    EXPECT_TRUE(wait->getTransition("t0")->isPlaying());
    root->closeModalWait();
    // No frame may run between closing and this line: removed objects are destroyed at the end of
    // a frame, and `wait` is still read here.
    EXPECT_FALSE(wait->getTransition("t0")->isPlaying());
}

TEST_F(GamePackagesTest, GuideAndActivityItemsHaveTheirRegistryAddresses) {
    loadAll();
    // These addresses do not spell out package and item as the ones given to make do, so the name
    // of the item found is compared as well: an address that leads to the wrong item fails too.
    const std::map<std::string, std::string> addresses = {
        {"ui://71x1pttcmwfyb", "GuideLayer"},     {"ui://71x1pttcmwfy0", "GuideChat1"},
        {"ui://71x1pttcmwfy4", "GuideChat2"},     {"ui://71x1pttcmwfy5", "BtnHand"},
        {"ui://71x1pttc9au8c", "GuideTanchuang"}, {"ui://vdw3frzelhbw0", "BoxMain"},
        {"ui://vdw3frzelhbw8", "ButtonBox"},      {"ui://vdw3frzelhbw9", "Button1"},
        {"ui://vdw3frzelhbwa", "Button2"},        {"ui://vdw3frzelhbwb", "Button3"},
        {"ui://vdw3frzelhbwo", "Zhuanpan"},       {"ui://vdw3frzelhbwp", "ZhuanpanCell"},
        {"ui://vdw3frzelhbwq", "Zhuanquan"},
    };
    for (const auto& [url, name] : addresses) {
        const PackageItem* item = UIPackage::getItemByURL(url);
        ASSERT_NE(item, nullptr) << url;
        EXPECT_EQ(item->name, name) << url;
    }
}

// The window registry and the generated view bases are made from the "export" records of
// the package files: every registry entry has one, and only window items say "window".
TEST(GamePackageExports, EveryRegistryEntryCarriesItsExportRecord) {
    // Read from the package files directly, with nothing loaded into the toolkit, which is why
    // this is a plain TEST without the fixture.
    const std::map<std::string, std::set<std::string>> entries = {
        {"Main",
         {"MainGame", "DingdanNow", "BtnDingdan", "DingdanCell", "DingdanNowCell", "MainDingdan",
          "MainLand", "MainLandCell", "MainTips", "MainUnlock", "Shouhuo"}},
        {"Common",
         {"Tanchuang", "Tanchuang2", "Tanchuang3", "Piaozi", "BtnCha", "BtnCloud", "BtnMusic",
          "BtnTixian", "Button1small", "Button2small", "ButtonDown", "ButtonTab", "ButtonUp",
          "Coin1", "Coin2", "Head"}},
        {"Guide", {"GuideLayer", "GuideChat1", "GuideChat2", "BtnHand", "GuideTanchuang"}},
        {"Activity",
         {"BoxMain", "ButtonBox", "Button1", "Button2", "Button3", "Zhuanpan", "ZhuanpanCell",
          "Zhuanquan"}},
        {"Backpack", {"BackpackMain", "BackpackMainCell"}},
        {"Quest", {"QuestMain", "QusetCell"}},
    };
    // Holds bare names without their package, which works as long as no exported item of another
    // package shares a window's name.
    const std::set<std::string> windows = {
        "MainGame", "DingdanNow", "MainUnlock",     "Tanchuang", "Tanchuang2", "Tanchuang3",
        "Piaozi",   "GuideLayer", "GuideTanchuang", "BoxMain",   "Zhuanpan",   "BackpackMain"};
    for (const auto& [pkg, names] : entries) {
        std::ifstream in(uiFolder() / pkg / "package.json");
        // Parsing throws on input it cannot read, so a missing or broken package.json fails the
        // test here and does not pass as an empty document.
        const auto doc = nlohmann::json::parse(in);
        std::set<std::string> exported;
        for (const auto& item : doc.at("items")) {
            if (!item.contains("export")) continue;
            const std::string name = item.at("name");
            SCOPED_TRACE(pkg + "/" + name);
            exported.insert(name);
            const auto& e = item.at("export");
            // `at` throws for a key that is not there, so a flag left out fails the test just as
            // one of the wrong type does.
            for (const char* flag : {"animation", "fullScreen", "modal", "single", "window"}) {
                EXPECT_TRUE(e.at(flag).is_boolean()) << flag;
            }
            EXPECT_TRUE(e.at("layerTag").is_number_integer());
            EXPECT_TRUE(e.at("packageNames").is_array());
            // Checked in both directions: QuestMain, for one, is not in `windows`, so its flag has
            // to be false.
            EXPECT_EQ(e.at("window").get<bool>(), windows.count(name) == 1);
            // Only the first entry is fixed and others may follow it. An empty array makes `at`
            // throw.
            EXPECT_EQ(e.at("packageNames").at(0), pkg) << "a window needs its own package";
        }
        // Equality of the sets catches an export that is not listed above as well as a listed one
        // that is missing.
        EXPECT_EQ(exported, names) << pkg;
    }
}

}  // namespace
}  // namespace acre::test
