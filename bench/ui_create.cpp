// Making one package component of 50 children (pictures, texts, graphs, loaders and nested
// buttons) from a loaded package, and destroying it again.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ui/GObject.h"
#include "ui/UIPackage.h"

namespace acre {
namespace {

namespace fs = std::filesystem;

// Builds the JSON text of the children array's contents, without the enclosing brackets. The type
// cycles with i % 5, giving ten children of each of the five kinds.
std::string fiftyChildren() {
    std::string children;
    for (int i = 0; i < 50; ++i) {
        // Five columns 120 apart and ten rows 100 apart: i = 7 gives x = 7 % 5 * 120 = 240 and y =
        // 7 / 5 * 100 = 100, by integer division.
        const std::string xy =
            "\"xy\": [" + std::to_string(i % 5 * 120) + ", " + std::to_string(i / 5 * 100) + "]";
        std::string child;
        // Each case leaves its object open after a trailing comma; the shared name, position and
        // closing brace are appended below the switch.
        switch (i % 5) {
            case 0:
                child = R"({"type": "image", "src": "ui://Sample/coin", "size": [64, 64], )";
                break;
            case 1:
                child = R"({"type": "text", "text": "第)" + std::to_string(i) +
                        R"(块地", "font": {"size": 24}, )";
                break;
            case 2:
                child = R"({"type": "graph", "color": "#336699", "size": [100, 80], )";
                break;
            case 3:
                child = R"({"type": "loader", "url": "ui://Sample/coin", "size": [48, 48], )";
                break;
            default:
                child = R"({"type": "component", "src": "ui://Sample/Button1", "title": "按钮", )";
                break;
        }
        children +=
            (i ? ",\n" : "") + child + "\"name\": \"n" + std::to_string(i) + "\", " + xy + "}";
    }
    return children;
}

void BM_UiCreateFiftyChildren(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / "acre-bench-ui-create";
    fs::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before addPackage is given the folder.
    std::ofstream(dir / "package.json") << R"({"name": "Fifty", "id": "fifty001", "items": [
        {"type": "component", "name": "Screen", "id": "s0", "size": [640, 1136],
         "controllers": [{"name": "c1", "pages": ["a", "b"]}],
         "children": [)" << fiftyChildren()
                                        << "]}]}";
    UIPackage::addPackage(std::string(ACRE_SOURCE_DIR) + "/tests/ui/packages/Sample");
    UIPackage::addPackage(dir.string());
    for (auto _ : state) {
        // The screen goes out of scope within the loop body, so its destruction is timed too.
        auto screen = UIPackage::createObjectFromURL("ui://Fifty/Screen");
        benchmark::DoNotOptimize(screen.get());
    }
    state.counters["objectsEach"] = 0;
    {
        // The loop's screens are gone by now, so another is held alive while the count is read,
        // outside the timing.
        auto probe = UIPackage::createObjectFromURL("ui://Fifty/Screen");
        state.counters["objectsEach"] = static_cast<double>(GObject::liveCount());
    }
    // The function runs again for each repetition, so it drops the packages and the folder that it
    // sets up at the start.
    UIPackage::removeAllPackages();
    fs::remove_all(dir);
}
BENCHMARK(BM_UiCreateFiftyChildren)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace acre
