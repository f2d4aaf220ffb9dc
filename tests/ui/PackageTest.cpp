/*
 * Packages are read from folders holding a package.json and pictures, and the objects made from
 * them are checked through child lookup, drawing, taps and frames. Loading registers a package
 * under its name and its id, and components are then made from an address, from a package and item
 * name, or from a folder path. The resolver, the branch and the extension creator are set through
 * static calls and must be in place before the load or creation they are to affect. Asynchronous
 * loading and transitions move on only when frames run. Faulty input is judged by the captured log
 * together with the object or null that comes back.
 */
#include <filesystem>
#include <fstream>

#include "UiTest.h"
#include "platform/Log.h"
#include "support/RecordingCanvas.h"
#include "support/TempDir.h"
#include "ui/Controller.h"
#include "ui/GButton.h"
#include "ui/GImage.h"
#include "ui/GList.h"
#include "ui/GLoader.h"
#include "ui/GProgressBar.h"
#include "ui/GTextField.h"
#include "ui/Transition.h"

namespace acre::test {
namespace {

// Missing parent folders are created first. An existing file is replaced, which the test of
// repeated loading relies on, and the temporary stream closes at the end of the statement, so the
// content is on disk before the caller goes on.
void write(const std::filesystem::path& file, const std::string& content) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << content;
}

class PackageTest : public UiTest {
  protected:
    // Gives null when loading fails, so tests that use the pointer assert it first. Most callers
    // ignore it and reach the package through its registered name.
    UIPackage* loadSample() { return UIPackage::addPackage(samplePackagePath()); }
};

TEST_F(PackageTest, BothAddressFormsMakeTheSameComponentWithItsChildren) {
    UIPackage* pkg = loadSample();
    ASSERT_NE(pkg, nullptr);
    EXPECT_EQ(pkg->name(), "Sample");
    EXPECT_EQ(pkg->id(), "smp1a2b3");
    EXPECT_EQ(UIPackage::getById("smp1a2b3"), pkg);
    // A second request must return the same pointer, so earlier pointers to the package stay the
    // current ones.
    EXPECT_EQ(UIPackage::addPackage(samplePackagePath()), pkg) << "loaded once";

    // The first form joins the package id and the item id without a separator: the first 8
    // characters, smp1a2b3, are the package and the rest, m0, is the item. The second form uses
    // the two names with a slash between them.
    for (const std::string url : {"ui://smp1a2b3m0", "ui://Sample/Main"}) {
        auto obj = UIPackage::createObjectFromURL(url);
        auto* main = dynamic_cast<GComponent*>(obj.get());
        ASSERT_NE(main, nullptr) << url;
        EXPECT_EQ(main->size(), (SizeF{640, 1136}));
        // The id form is reported whichever address was used, so both turns of the loop expect the
        // same text.
        EXPECT_EQ(main->resourceURL(), "ui://smp1a2b3m0");
        auto* title = main->getChild<GTextField>("txt_title");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), "欢迎来到农场");
        EXPECT_EQ(title->style().size, 36);
        EXPECT_TRUE(title->style().bold);
        auto* bar = main->getChild<GProgressBar>("n2");
        ASSERT_NE(bar, nullptr);
        // The instance's value has to reach the parts inside too, so the inner bar's width and the
        // title's text are checked next.
        EXPECT_FLOAT_EQ(bar->value(), 60) << "the instance's value overrides the item's";
        EXPECT_FLOAT_EQ(bar->getChild("bar")->width(), 180);
        EXPECT_EQ(bar->getChild<GTextField>("title")->text(), "60%");
        auto* button = main->getChild<GButton>("n4");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->title(), "确定");
        EXPECT_NE(main->getController("c1"), nullptr);
        EXPECT_NE(main->getTransition("t0"), nullptr);
        EXPECT_NE(main->getChild<GList>("n7"), nullptr);
    }
}

// No package is loaded beforehand: the call takes the last part of the path as the item and loads
// the folder in front of it.
TEST_F(PackageTest, PreviewSpecLoadsTheFolderAndMakesTheItem) {
    auto main = UIPackage::createFromFolderItem(samplePackagePath() + "/Main");
    EXPECT_EQ(main->resourceURL(), "ui://smp1a2b3m0");
    LogCapture log;
    // The folder is good here and only the item is unknown, so the message can name the package by
    // its proper name.
    auto none = UIPackage::createFromFolderItem(samplePackagePath() + "/Nope");
    EXPECT_TRUE(log.contains("UI item not found: ui://Sample/Nope"));
    // Without a slash there is no folder to load. The caller still gets an object, which spares it
    // a null test.
    auto bad = UIPackage::createFromFolderItem("Main");
    EXPECT_TRUE(log.contains("expected FOLDER/ITEM"));
    EXPECT_NE(bad, nullptr);
}

TEST_F(PackageTest, ImagesComeFromTheImgFolderAndDrawWithTheirOwnSize) {
    loadSample();
    const PackageItem* coin = UIPackage::getItemByURL("ui://Sample/coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->type, PackageItem::Type::Image);
    // The picture can be addressed like a listed item: the 8-character package id followed by
    // "coin", as its file name serves as its id.
    EXPECT_EQ(UIPackage::getItemByURL("ui://smp1a2b3coin"), coin)
        << "a found picture's id is its name";
    EXPECT_TRUE(std::filesystem::exists(coin->file));

    auto main = UIPackage::createObject("Sample", "Main");
    RecordingCanvas canvas;
    // The root takes ownership and leaves main empty, so the component is fetched again below as
    // the root's first child.
    root->addChild(std::move(main));
    root->draw(canvas);
    int coins = 0;
    for (const auto& c : canvas.calls()) {
        // Compares the full file path, so the image and the loader must both have resolved to the
        // same file.
        if (c.op == "image" && c.what == coin->file) ++coins;
    }
    EXPECT_EQ(coins, 2) << "the picture n1 and the loader n3";
    const auto* text = canvas.find("欢迎来到农场");
    ASSERT_NE(text, nullptr);
    EXPECT_FLOAT_EQ(text->box.x, 120);
    auto* picture = static_cast<GComponent*>(root->getChildAt(0))->getChild("n1");
    EXPECT_EQ(picture->size(), (SizeF{64, 64}));
}

// The component stays off the stage and no frame runs, so the gears must act at once inside the
// page change.
TEST_F(PackageTest, ControllerGearsFromThePackageApplyWhenThePageChanges) {
    loadSample();
    auto obj = UIPackage::createObject("Sample", "Main");
    auto& main = static_cast<GComponent&>(*obj);
    GObject* button = main.getChild("n4");
    GObject* locked = main.getChild("n5");
    Controller* c1 = main.getController("c1");
    // The starting page hides the button and shows the locked sign, and the next page swaps them.
    // Both are checked each time, so a gear that works in one direction only would be caught.
    EXPECT_FALSE(button->shown());
    EXPECT_TRUE(locked->shown());
    c1->setSelectedIndex(1);
    EXPECT_TRUE(button->shown());
    EXPECT_FALSE(locked->shown());
    EXPECT_EQ(button->position(), (PointF{240, 420}));
    // Pages can be chosen by name as well as by index. This one has its own button position, 80
    // lower.
    c1->setSelectedPage("done");
    EXPECT_EQ(button->position(), (PointF{240, 500}));
    // Going back must restore the position belonging to that page rather than keep the last one
    // applied.
    c1->setSelectedIndex(1);
    EXPECT_EQ(button->position(), (PointF{240, 420}));
}

TEST_F(PackageTest, PackageTransitionPlaysAndReportsItsEnd) {
    loadSample();
    auto& main =
        static_cast<GComponent&>(root->addChild(UIPackage::createObject("Sample", "Main")));
    Transition* t0 = main.getTransition("t0");
    bool ended = false;
    // The callback only sets a flag, which is read after the frames below. Nothing finishes inside
    // play() itself.
    t0->play([&] { ended = true; });
    frames(30);  // half a second
    EXPECT_NEAR(main.getChild("n1")->y(), 150, 1e-3);
    EXPECT_TRUE(t0->isPlaying());
    // Thirty more frames would make a full second. The extra one takes the playback past its end
    // even if the summed frame times fall slightly short.
    frames(31);
    EXPECT_TRUE(ended);
    // The last state has to hold after the end: n1 is faded out and n5 is hidden.
    EXPECT_FLOAT_EQ(main.getChild("n1")->alpha(), 0);
    EXPECT_FALSE(main.getChild("n5")->visible());
}

// A bound class, as the framework's view bases are.
class BoundRow : public GComponent {
  public:
    // Static because the factory makes the rows and the test cannot hand each one a log. It is
    // shared by all rows, so a test has to clear it before use.
    static inline std::vector<std::string> log;
    // Writes down the number of children at this moment, which shows whether the hook runs before
    // or after the component is filled.
    void onConstruct() override {
        log.push_back("construct children=" + std::to_string(numChildren()));
    }
    void onAddToStage() override { log.push_back("add"); }
    void onRemoveFromeStage() override { log.push_back("remove"); }
};
// Adds nothing to GButton. It exists so that a dynamic_cast can tell a bound button from a plain
// one.
class BoundButton : public GButton {};

TEST_F(PackageTest, BindingHookIsAskedForEveryComponentAndItsClassIsUsed) {
    loadSample();
    BoundRow::log.clear();
    std::vector<std::string> asked;
    // Returning null means that no class is bound and the standard one is used. The kind is passed
    // along because a button needs a class derived from GButton.
    UIObjectFactory::setExtensionCreator([&](const std::string& pkg, const std::string& item,
                                             ObjectKind kind) -> std::unique_ptr<GComponent> {
        asked.push_back(pkg + "/" + item + (kind == ObjectKind::Button ? " button" : ""));
        if (item == "Row") return std::make_unique<BoundRow>();
        if (item == "Button1") return std::make_unique<BoundButton>();
        return nullptr;
    });
    auto obj = UIPackage::createObject("Sample", "Row");
    ASSERT_NE(dynamic_cast<BoundRow*>(obj.get()), nullptr);
    // The outer component is asked for first and its nested button second.
    EXPECT_EQ(asked, (std::vector<std::string>{"Sample/Row", "Sample/Button1 button"}))
        << "the nested button is made (and bound) while the row is filled";
    auto* button = static_cast<GComponent*>(obj.get())->getChild("n3");
    EXPECT_NE(dynamic_cast<BoundButton*>(button), nullptr);
    EXPECT_EQ(static_cast<GButton*>(button)->title(), "领取");
    // Three children are already there when onConstruct runs. No "add" entry follows, as the row
    // is not on the stage yet.
    EXPECT_EQ(BoundRow::log, (std::vector<std::string>{"construct children=3"}));

    GObject* row = obj.get();
    root->addChild(std::move(obj));
    // The raw pointer stays good because the row is added again before a frame ends. The same
    // object returns, so "add" comes twice but "construct" only once.
    row->removeFromParent();
    root->addChild(row);
    EXPECT_EQ(BoundRow::log,
              (std::vector<std::string>{"construct children=3", "add", "remove", "add"}));

    // A class of the wrong kind is refused and the plain one is used.
    LogCapture capture;
    UIObjectFactory::setExtensionCreator(
        [](const std::string&, const std::string& item, ObjectKind) {
            // A GComponent is offered where a button is needed. Accepting it would break callers
            // that cast the result to GButton, so the factory reports it and falls back.
            return item == "Button1" ? std::make_unique<GComponent>() : nullptr;
        });
    auto plain = UIPackage::createObject("Sample", "Button1");
    EXPECT_NE(dynamic_cast<GButton*>(plain.get()), nullptr);
    EXPECT_TRUE(capture.contains("not a button"));
}

// The loader's inner component has to behave like a normal part of the tree, for looking up
// children as well as for clicks.
TEST_F(PackageTest, LoaderHoldingAComponentMakesItsChildrenReachableAndClickable) {
    loadSample();
    auto& main =
        static_cast<GComponent&>(root->addChild(UIPackage::createObject("Sample", "Main")));
    auto* loader = main.getChild<GLoader>("n8");
    ASSERT_NE(loader, nullptr);
    ASSERT_NE(loader->component(), nullptr);
    auto* cellButton = loader->component()->getChild<GButton>("n3");
    ASSERT_NE(cellButton, nullptr);
    int loaderClicks = 0, buttonClicks = 0;
    loader->addClickListener([&](EventContext&) { ++loaderClicks; });
    cellButton->addClickListener([&](EventContext&) { ++buttonClicks; });
    // Converting a local point to the stage keeps the test free of the package's layout numbers.
    // Local (5, 5) is a little inside the button's corner.
    const PointF at = cellButton->localToGlobal({5, 5});
    tap(at.x, at.y);
    EXPECT_EQ(buttonClicks, 1);
    // The click starts at the button and passes through the loaded component up to the loader, so
    // both count it once.
    EXPECT_EQ(loaderClicks, 1);
    loader->setURL("");
    frame();
    EXPECT_EQ(loader->component(), nullptr);
}

TEST_F(PackageTest, LoaderShowsAnImageFileFilledFittedOrAtItsOwnSize) {
    const std::string file = samplePackagePath() + "/img/coin.svg";  // 64 x 64 to the test canvas
    struct Case {
        GLoader::Fill fill;
        DrawBox expected;
    };
    // Worked out for a 64 by 64 picture in a 100 by 50 loader. Fit scales by the smaller ratio, 50
    // / 64, to 50 by 50 and centres it at x (100 - 50) / 2 = 25. Stretch takes the whole box. None
    // keeps the size and centres it at (100 - 64) / 2 = 18 and (50 - 64) / 2 = -7, so it sticks
    // out above and below.
    const Case cases[] = {
        {GLoader::Fill::Fit, {25, 0, 50, 50}},
        {GLoader::Fill::Stretch, {0, 0, 100, 50}},
        {GLoader::Fill::None, {18, -7, 64, 64}},
    };
    for (const auto& c : cases) {
        auto& loader = root->addChild<GLoader>();
        loader.setSize(100, 50);
        loader.setFill(c.fill);
        loader.setURL(file);
        RecordingCanvas canvas;
        root->draw(canvas);
        ASSERT_EQ(canvas.calls().size(), 1u);
        const DrawBox& box = canvas.calls()[0].box;
        EXPECT_EQ(canvas.calls()[0].what, file);
        // The fill is turned into an int for the failure message, since a scoped enum has no
        // stream output of its own.
        EXPECT_FLOAT_EQ(box.x, c.expected.x) << static_cast<int>(c.fill);
        EXPECT_FLOAT_EQ(box.y, c.expected.y) << static_cast<int>(c.fill);
        EXPECT_FLOAT_EQ(box.w, c.expected.w) << static_cast<int>(c.fill);
        EXPECT_FLOAT_EQ(box.h, c.expected.h) << static_cast<int>(c.fill);
        // Each turn expects exactly one draw call, so the loader has to go before the next one is
        // added.
        root->removeChildren();
    }
}

TEST_F(PackageTest, AutoSizedTextTakesTheSizeTheCanvasMeasures) {
    auto& text = root->addChild<GTextField>();
    text.setAutoSize(true);
    text.setFontSize(20);
    text.setText("abcd");
    RecordingCanvas canvas;
    // Measuring needs a canvas, so the new size is read only after a draw. The test canvas gives
    // 10 per character at font size 20: 4 characters make 40, and 8 make 80.
    root->draw(canvas);
    EXPECT_EQ(text.size(), (SizeF{40, 20}));
    text.setText("abcdefgh");
    // The text has changed, so a second draw must measure it again instead of keeping the earlier
    // width.
    root->draw(canvas);
    EXPECT_EQ(text.size(), (SizeF{80, 20}));
}

// The package list mixes an existing sample, a temporary package and a missing one, to show that
// one failure does not hold back the others.
TEST_F(PackageTest, AsyncLoadingCompletesOnALaterFrameWithTheWholeList) {
    TempDir dir;
    write(dir / "ui/Extra/package.json", R"({"name": "Extra", "id": "extra001", "items": []})");
    UIPackage::setResolver([&](const std::string& rel) -> std::optional<std::filesystem::path> {
        // The temporary folder is tried first and the source tree second, so a single resolver can
        // serve both packages.
        for (const auto& base : {dir.path(), std::filesystem::path(ACRE_SOURCE_DIR) / "tests"}) {
            if (std::filesystem::exists(base / rel)) return base / rel;
        }
        return std::nullopt;
    });
    LogCapture log;
    std::vector<std::string> got;
    int calls = 0;
    // Names are separated by semicolons, and the one at the end adds no further package to the
    // result.
    UIPackage::addPackagesAsync("ui/packages/Sample;ui/Extra;ui/Missing;",
                                [&](const std::vector<UIPackage*>& pkgs) {
                                    ++calls;
                                    for (auto* p : pkgs) got.push_back(p->name());
                                });
    // Nothing may happen inside the call itself: neither the callback nor the registration of a
    // package.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(UIPackage::getByName("Sample"), nullptr);
    frame();
    EXPECT_EQ(calls, 1);
    // The packages arrive in the order of the list. The missing one is left out of it and shows up
    // in the log instead.
    EXPECT_EQ(got, (std::vector<std::string>{"Sample", "Extra"}));
    EXPECT_TRUE(log.contains("ui/Missing/package.json"));
    frames(3);
    // Further frames must not report the same request again.
    EXPECT_EQ(calls, 1);
}

TEST_F(PackageTest, APackageAskedForAgainFromTheSameFileIsNotReadAgain) {
    TempDir dir;
    write(dir / "ui/Twice/package.json", R"({"name": "Twice", "id": "twice001", "items": []})");
    UIPackage::setResolver([&](const std::string& rel) -> std::optional<std::filesystem::path> {
        if (std::filesystem::exists(dir / rel)) return dir / rel;
        return std::nullopt;
    });
    UIPackage* first = UIPackage::addPackage("ui/Twice");
    ASSERT_NE(first, nullptr);
    // Read again, this text would fail the package.
    write(dir / "ui/Twice/package.json", R"({"name": "Twice", "id": )");
    LogCapture log;
    // The slash at the end is a different spelling of the same folder. It must lead to the package
    // already loaded, without opening the broken text.
    EXPECT_EQ(UIPackage::addPackage("ui/Twice/"), first);
    EXPECT_FALSE(log.contains("malformed"));
}

// Both folders hold a package with the same name and id, so only the text inside reveals which one
// was read.
TEST_F(PackageTest, BranchFolderIsLookedUpBeforeThePlainOne) {
    TempDir dir;
    write(dir / "ui/B/package.json", R"({"name": "B", "id": "bbbbbbbb", "items": [
        {"type": "component", "name": "Label", "id": "l0", "size": [10, 10],
         "children": [{"type": "text", "name": "t", "text": "plain"}]}]})");
    write(dir / "ui/B/mosswick/package.json", R"({"name": "B", "id": "bbbbbbbb", "items": [
        {"type": "component", "name": "Label", "id": "l0", "size": [10, 10],
         "children": [{"type": "text", "name": "t", "text": "branch"}]}]})");
    // The pictures are not listed in either package.json. They are picked up from the img folders
    // under their file names without the extension.
    write(dir / "ui/B/img/a.svg", "<svg/>");
    write(dir / "ui/B/mosswick/img/a.svg", "<svg/>");
    // Exists in the plain folder alone. The file is empty, which is enough here because the test
    // only asks whether the item is found.
    write(dir / "ui/B/img/b.png", "");
    UIPackage::setResolver([&](const std::string& rel) -> std::optional<std::filesystem::path> {
        if (std::filesystem::exists(dir / rel)) return dir / rel;
        return std::nullopt;
    });
    // Set before the load, because that is when the folder for package.json is chosen.
    UIPackage::setBranch("mosswick");
    UIPackage* pkg = UIPackage::addPackage("ui/B");
    ASSERT_NE(pkg, nullptr);
    auto label = UIPackage::createObject("B", "Label");
    EXPECT_EQ(static_cast<GComponent&>(*label).getChild<GTextField>("t")->text(), "branch");
    // Picture a exists in both folders, so the branch has to win for pictures too, not just for
    // the package text.
    EXPECT_NE(pkg->item("a")->file.find("mosswick"), std::string::npos);
    EXPECT_NE(pkg->item("b"), nullptr) << "plain pictures are found beside the branch's";
}

// Faults that spoil a whole package give null. Faults inside one item leave the package loaded,
// and an object that cannot be made properly is replaced by an empty one.
TEST_F(PackageTest, FaultsAreReportedWithTheFileAndTheObjectIsMadeEmpty) {
    TempDir dir;
    // The closing brace is missing, so the text ends too early.
    write(dir / "Bad/package.json", R"({"name": "Bad", "id": "bad")");
    write(dir / "ShortId/package.json", R"({"name": "ShortId", "id": "abc", "items": []})");
    // Found by fuzzing: a number beyond a double's range ended the game.
    write(dir / "Huge/package.json", R"({"name": "Huge", "id": "huge0001", "x": 44444e444})");
    // The brackets are balanced, so the depth of 100000 is the only thing wrong. The parser must
    // stop with an error at its limit instead of using up the stack.
    write(dir / "Deep/package.json", R"({"name": "Deep", "id": "deep0001", "items": )" +
                                         std::string(100000, '[') + std::string(100000, ']') + "}");
    // Each entry carries its own fault. Good refers to things that do not exist, Broken has text
    // where a pair of numbers belongs, BadGear names a controller it does not have, and listed
    // points to a file that is absent.
    write(dir / "Half/package.json", R"({"name": "Half", "id": "half0001", "items": [
        {"type": "component", "name": "Good", "id": "g0", "size": [100, 100], "children": [
            {"type": "image", "name": "pic", "src": "nothere", "size": [10, 10]},
            {"type": "component", "name": "sub", "src": "ui://Nowhere/Thing"}]},
        {"type": "component", "name": "Broken", "id": "k0", "children": [
            {"type": "text", "name": "t", "xy": "left"}]},
        {"type": "component", "name": "BadGear", "id": "k1", "children": [
            {"type": "text", "name": "t", "gears": {"display": {"controller": "c9", "pages": [0]}}}]},
        {"type": "image", "name": "listed", "id": "i0", "file": "img/listed.svg"}]})");
    // Counted before the first load, so objects left over from any failed attempt would show up at
    // the end.
    const size_t before = GObject::liveCount();
    {
        LogCapture log;
        EXPECT_EQ(UIPackage::addPackage((dir / "Missing").string()), nullptr);
        EXPECT_TRUE(log.contains("file not found")) << "missing package";
        EXPECT_TRUE(log.contains("Missing/package.json"));

        EXPECT_EQ(UIPackage::addPackage((dir / "Bad").string()), nullptr);
        EXPECT_TRUE(log.contains("Bad/package.json: malformed JSON"));
        EXPECT_EQ(UIPackage::addPackage((dir / "Huge").string()), nullptr);
        EXPECT_TRUE(log.contains("Huge/package.json: malformed JSON"));
        EXPECT_EQ(UIPackage::addPackage((dir / "Deep").string()), nullptr);
        EXPECT_TRUE(log.contains("Deep/package.json: malformed JSON: the text is nested deeper"));

        EXPECT_EQ(UIPackage::addPackage((dir / "ShortId").string()), nullptr);
        // The length is fixed because addresses in the id form are cut after 8 characters. The id
        // "abc" has only 3.
        EXPECT_TRUE(log.contains("package id abc must be 8 letters or digits"));

        UIPackage* half = UIPackage::addPackage((dir / "Half").string());
        ASSERT_NE(half, nullptr) << "a faulty item leaves the rest of the package usable";
        // These three faults are reported while the package loads, before any object is made from
        // it.
        EXPECT_TRUE(log.contains("item Broken: child t: \"xy\" must be a pair of numbers"));
        EXPECT_TRUE(log.contains("gear names unknown controller c9"));
        EXPECT_TRUE(log.contains("item listed: image file not found: img/listed.svg"));
        // The faulty item is dropped altogether, so a later request for it is treated like one for
        // an unknown name.
        EXPECT_EQ(half->item("Broken"), nullptr);

        // Clearing shows that the messages below come from making the object. References to other
        // items are looked up at that point and not at load time.
        log.clear();
        auto good = UIPackage::createObject("Half", "Good");
        auto& c = static_cast<GComponent&>(*good);
        EXPECT_TRUE(
            log.contains("Half/package.json): component Good: child pic: image nothere not found"));
        EXPECT_TRUE(log.contains("child sub: component ui://Nowhere/Thing not found"));
        // The child keeps its name and place although its picture is missing, so code that looks
        // it up still works.
        EXPECT_NE(c.getChild("pic"), nullptr) << "made empty, in its place";
        RecordingCanvas canvas;
        root->addChild(std::move(good));
        root->draw(canvas);  // nothing to draw, nothing breaks

        log.clear();
        // Even for the dropped item the caller gets an object, here one without children, and the
        // log names the address.
        auto none = UIPackage::createObjectFromURL("ui://Half/Broken");
        ASSERT_NE(none, nullptr);
        EXPECT_EQ(static_cast<GComponent&>(*none).numChildren(), 0);
        EXPECT_TRUE(log.contains("UI item not found: ui://Half/Broken"));
        // An address too short to hold a package id must still give an object.
        EXPECT_NE(UIPackage::createObjectFromURL("ui://zz"), nullptr);
    }
    // Good was handed to the root and outlives the block, so it is removed here. The frame then
    // destroys it, and the count can return to the baseline.
    root->removeChildren();
    frame();
    EXPECT_EQ(GObject::liveCount(), before);
}

}  // namespace
}  // namespace acre::test
