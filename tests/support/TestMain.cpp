// The tests' own entry point: what they take for granted about the process is set here, so
// that a test binary run by hand behaves as it does under CTest.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

int main(int argc, char** argv) {
    // Calendar rules are written for the players' zone (UTC+8, no daylight saving).
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    // No window or sound device, unless the one running the tests asks for them.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
