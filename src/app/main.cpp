// The acre executable. Until the screens exist it runs a headless smoke of the layers built
// so far and exits.
#include <cstdio>
#include <cstring>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Service.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: acre [--headless]\n");
            return 0;
        }
    }
    acre::Log::info("acre starting at {:.3f}", acre::Service<acre::Clock>::get().now());
    acre::Log::info("no screens yet: headless smoke finished");
    return 0;
}
