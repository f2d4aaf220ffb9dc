// acre-uigen OUT_ROOT [--classes VIEW_SOURCES] package.json...: generates the window registry
// and the view bases, and with --classes the list that registers the hand-written classes
// found in VIEW_SOURCES (src/view).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "UiGenerator.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: acre-uigen OUT_ROOT [--classes VIEW_SOURCES] [package.json...]\n");
        return 2;
    }
    int first = 2;
    std::optional<std::filesystem::path> classes;
    if (argc > 3 && std::strcmp(argv[2], "--classes") == 0) {
        classes = argv[3];
        first = 4;
    }
    std::vector<std::filesystem::path> files(argv + first, argv + argc);
    std::vector<std::string> errors;
    const auto packages = acre::uigen::readPackages(files, errors);
    if (errors.empty()) acre::uigen::writeAll(argv[1], packages, errors, classes);
    for (const auto& e : errors) std::fprintf(stderr, "acre-uigen: %s\n", e.c_str());
    return errors.empty() ? 0 : 1;
}
