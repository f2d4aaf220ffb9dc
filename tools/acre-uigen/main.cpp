// acre-uigen OUT_ROOT package.json...: generates the window registry and the view bases.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "UiGenerator.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: acre-uigen OUT_ROOT [package.json...]\n");
        return 2;
    }
    std::vector<std::filesystem::path> files(argv + 2, argv + argc);
    std::vector<std::string> errors;
    const auto packages = acre::uigen::readPackages(files, errors);
    if (errors.empty()) acre::uigen::writeAll(argv[1], packages, errors);
    for (const auto& e : errors) std::fprintf(stderr, "acre-uigen: %s\n", e.c_str());
    return errors.empty() ? 0 : 1;
}
