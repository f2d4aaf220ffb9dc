/*
 * Runs the generator over three of the framework's test packages and over small faulty ones
 * written to a temporary folder. It follows the generator's stages: package files become Exported
 * records, the records become source text, and the text becomes files below a root. Generated text
 * is checked by searching for fragments, so what surrounds a fragment is free to change, while
 * order is checked inside a fragment or by comparing positions. Tests that inspect single items
 * look them up by package and entry name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "UiGenerator.h"
#include "support/TempDir.h"

namespace acre::uigen {
namespace {

std::filesystem::path packages() {
    return std::filesystem::path(ACRE_SOURCE_DIR) / "tests/framework/packages";
}

// The files are passed with Main first, but the result is sorted by package name: Common, Loading,
// Main. Tests that index the vector depend on that order.
std::vector<Package> readTestPackages(std::vector<std::string>& errors) {
    return readPackages({packages() / "Main/package.json", packages() / "Common/package.json",
                         packages() / "Loading/package.json"},
                        errors);
}

// Looks up by entry name, whose first letter is raised, not by the item's own name. The pointer
// leads into `all`, so it is good only while that vector lives unchanged; it is null when there is
// no such entry.
const Exported* item(const std::vector<Package>& all, const std::string& pkg,
                     const std::string& entry) {
    for (const Package& p : all) {
        if (p.name != pkg) continue;
        for (const Exported& e : p.items) {
            if (e.entryName == entry) return &e;
        }
    }
    return nullptr;
}

TEST(UiGenerator, ReadsExportsAndResolvesBoundChildren) {
    std::vector<std::string> errors;
    const auto all = readTestPackages(errors);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].name, "Common");  // sorted by name

    const Exported* main = item(all, "Main", "MainGame");
    ASSERT_NE(main, nullptr);
    // Clickable children in name order; n3 has no click. n1 is the exported "cell", n10 an
    // exported item of another package; n2's item and the graph n6 are plain.
    std::vector<std::pair<std::string, bool>> clicks;
    // ClickChild has no equality operator, so its fields are copied into pairs that can be
    // compared in one go. The names sort as text, which puts n10 before n2.
    for (const auto& c : main->clicks) clicks.emplace_back(c.name, c.bound);
    EXPECT_EQ(clicks, (std::vector<std::pair<std::string, bool>>{
                          {"n1", true}, {"n10", true}, {"n2", false}, {"n6", false}}));
    // These three values differ from the defaults in Exported (false, false and 2), so they must
    // have been read from the package.
    EXPECT_TRUE(main->window);
    EXPECT_TRUE(main->fullScreen);
    EXPECT_EQ(main->layerTag, 1);

    const Exported* cell = item(all, "Main", "Cell");
    ASSERT_NE(cell, nullptr);
    // The item keeps its package spelling "cell", while the entry name used for the lookup is
    // "Cell".
    EXPECT_EQ(cell->itemName, "cell");
    EXPECT_EQ(cell->packageNames, std::vector<std::string>{"Main"});
    EXPECT_EQ(item(all, "Main", "Plain"), nullptr);
}

TEST(UiGenerator, RegistrySourceHasTheFieldsInOrder) {
    std::vector<std::string> errors;
    const std::string src = moduleConfigSource(readTestPackages(errors));
    // One contiguous string, so the search fails if a field is missing, moved or has another line
    // between. Here outsideTouchCancel directly follows window because the two other optional
    // fields are not given.
    const std::string dialog =
        "        e.URL = \"ui://cm000001d0\";\n"
        "        e.animation = true;\n"
        "        e.bgsound = false;\n"
        "        e.fullScreen = false;\n"
        "        e.layerTag = 2;\n"
        "        e.modal = true;\n"
        "        e.pkgName = \"Common\";\n"
        "        e.resName = \"Dialog\";\n"
        "        e.single = true;\n"
        "        e.packageNames = {\"Common\", \"Main\"};\n"
        "        e.window = true;\n"
        "        e.outsideTouchCancel = true;\n";
    EXPECT_NE(src.find(dialog), std::string::npos) << src;
    // Optional fields appear only where the package gives them.
    EXPECT_EQ(src.find("hiddenOther"), std::string::npos);
    // The item is called "cell" in its package; the registry carries the raised entry name.
    EXPECT_NE(src.find("e.resName = \"Cell\";"), std::string::npos);
}

TEST(UiGenerator, BasesDeriveByKindAndBindClicks) {
    std::vector<std::string> errors;
    const auto all = readTestPackages(errors);
    // Main is third by name, after Common and Loading; the assertion below stops the test if that
    // no longer holds.
    const Package& main = all[2];
    ASSERT_EQ(main.name, "Main");
    EXPECT_EQ(baseFolder(main), "main/auto");

    const std::string window = baseHeader(main, *item(all, "Main", "MainGame"));
    EXPECT_NE(window.find("class MainGameBase : public BaseWindow {"), std::string::npos);
    // Even a bound child of another package gets a method, with an empty body, so a derived class
    // overrides only the clicks it handles.
    EXPECT_NE(window.find("virtual void n10onClick(EventContext&) {}"), std::string::npos);
    const std::string button = baseHeader(main, *item(all, "Main", "BtnOk"));
    EXPECT_NE(button.find("class BtnOkBase : public BaseButton {"), std::string::npos);
    // Nothing to bind: the framework base itself.
    const std::string cell = baseHeader(main, *item(all, "Main", "Cell"));
    EXPECT_NE(cell.find("using CellBase = BaseView;"), std::string::npos);

    const std::string src = basesSource(all);
    // Bound children (n1, n10) go through setClickSlots and clearClickSlots, plain ones (n2, n6)
    // through adTouchTap and rmTouchTap. The lambda calls the virtual method, so an override in
    // the hand-written class is what runs.
    EXPECT_NE(src.find("setClickSlots(getChild(\"n1\"), [this](EventContext& event) { "
                       "n1onClick(event); });"),
              std::string::npos);
    EXPECT_NE(src.find("adTouchTap(getChild(\"n6\")"), std::string::npos);
    EXPECT_NE(src.find("clearClickSlots(getChild(\"n10\"));"), std::string::npos);
    EXPECT_NE(src.find("rmTouchTap(getChild(\"n2\"));"), std::string::npos);
    // The ", [this]" part picks the binding statements; the clearing ones pass the child alone.
    EXPECT_LT(src.find("getChild(\"n10\"), [this]"), src.find("getChild(\"n2\"), [this]"));
}

TEST(UiGenerator, FaultsNameTheFileAndItem) {
    test::TempDir dir;
    // Each source has a single fault, and `fault` is a fragment of its message. "bad-name" is
    // refused because the hyphen could not be part of a C++ method name; "short" has five
    // characters where the id needs eight.
    const struct {
        std::string json, fault;
    } cases[] = {
        {R"({"name":"P","id":"pp000001","items":[{"type":"component","name":"A","id":"a",
            "export":{"modal":"yes"}}]})",
         "item A: export modal must be true or false"},
        {R"({"name":"P","id":"pp000001","items":[{"type":"component","name":"A","id":"a",
            "export":{"modall":true}}]})",
         "item A: export has an unknown field \"modall\""},
        {R"({"name":"P","id":"pp000001","items":[{"type":"component","name":"A","id":"a",
            "export":{"packageNames":["P", 3]}}]})",
         "item A: export packageNames must be a list of names"},
        {R"({"name":"P","id":"pp000001","items":[{"type":"component","name":"A","id":"a",
            "export":{}, "children":[{"type":"graph","name":"bad-name","click":true}]}]})",
         "item A: a clickable child needs a name"},
        {R"({"name":"P","id":"short","items":[]})", "needs a \"name\" and an 8-character \"id\""},
        {R"({"name":)", "not a JSON object"},
    };
    for (const auto& c : cases) {
        const auto file = dir.path() / "package.json";
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // readPackages opens it. Each case overwrites the file of the one before.
        std::ofstream(file) << c.json;
        std::vector<std::string> errors;
        readPackages({file}, errors);
        // Stops the test here on a wrong count, since errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u) << c.json;
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
    }
}

TEST(UiGenerator, RegistersTheExportedItemsThatHaveAClassAndNoOthers) {
    test::TempDir views;
    std::vector<std::string> errors;
    const auto all = readTestPackages(errors);
    // Classes for MainGame, the lower-case item "cell" (entry Cell) and Common's Dialog; a
    // header for an item that is not exported, and one in another package's folder.
    for (const char* header : {"main/MainGame.h", "main/Cell.h", "common/Dialog.h", "main/Helper.h",
                               "common/MainGame.h"}) {
        std::filesystem::create_directories((views.path() / header).parent_path());
        // The headers are empty, so the registry can go only by their paths, not by a class
        // declared in them.
        std::ofstream(views.path() / header) << "";
    }
    const std::string src = registrySource(all, views.path());
    // Completes the fragment to a whole statement: Cell with "Main" and "Cell" is sought as one
    // registerClass line, from its indent to its line break.
    const auto registered = [&](const std::string& line) {
        return src.find("    binding.registerClass<" + line + ");\n") != std::string::npos;
    };
    EXPECT_TRUE(registered("Dialog>(\"Common\", \"Dialog\""));
    EXPECT_TRUE(registered("Cell>(\"Main\", \"Cell\""));
    EXPECT_TRUE(registered("MainGame>(\"Main\", \"MainGame\""));
    EXPECT_FALSE(registered("BtnOk>(\"Main\", \"BtnOk\""));  // exported, no class
    EXPECT_FALSE(registered("MainGame>(\"Common\", \"MainGame\""));
    EXPECT_EQ(src.find("Helper"), std::string::npos);
    EXPECT_NE(src.find("#include \"view/main/Cell.h\""), std::string::npos);
    // Packages in name order: Common's before Main's.
    EXPECT_LT(src.find("\"Dialog\""), src.find("\"MainGame\""));

    // The folder "out" does not exist yet, so writeAll has to create the whole path.
    ASSERT_TRUE(writeAll(views.path() / "out", all, errors, views.path()));
    EXPECT_TRUE(std::filesystem::exists(views.path() / "out/view/ViewRegistryAuto.cpp"));
}

TEST(UiGenerator, WritesOnlyWhatChanged) {
    test::TempDir dir;
    std::vector<std::string> errors;
    const auto all = readTestPackages(errors);
    ASSERT_TRUE(writeAll(dir.path(), all, errors));
    const auto header = dir.path() / "view/main/auto/MainGameBase.h";
    ASSERT_TRUE(std::filesystem::exists(header));
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "framework/auto/ModuleConfigAuto.cpp"));
    const auto before = std::filesystem::last_write_time(header);
    // Moving the time back an hour makes a rewrite visible: it would set the current time, whereas
    // two writes in quick succession might carry equal time stamps.
    std::filesystem::last_write_time(header, before - std::chrono::hours(1));
    ASSERT_TRUE(writeAll(dir.path(), all, errors));
    EXPECT_EQ(std::filesystem::last_write_time(header), before - std::chrono::hours(1));
}

}  // namespace
}  // namespace acre::uigen
