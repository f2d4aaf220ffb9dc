// The acre executable: the game in a window, or headless for play scripts and previews.
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/Application.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = acre::AppOptions::parse({argv + 1, argv + argc}, error);
    if (!options) {
        std::fprintf(stderr, "acre: %s\n%s", error.c_str(), acre::AppOptions::usage());
        return 2;
    }
    if (options->help) {
        std::printf("%s", acre::AppOptions::usage());
        return 0;
    }
    acre::Application app(std::move(*options));
    if (!app.init()) return 1;
    return app.run();
}
