// The acre executable: the game in a window, or headless for play scripts and previews.
#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/Application.h"

int main(int argc, char** argv) {
    // Pictures come and go in megabytes. glibc raises its mmap threshold to the largest block
    // freed, after which such blocks stay in the heap and fragment it (5 MB of a day's peak,
    // measured): a fixed threshold gives each back when it is freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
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
