// The acre executable's command line. Every option is documented in docs/play-script.md.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace acre {

struct AppOptions {
    bool headless = false;
    std::string dataDir;   // --data-dir: the writable folder
    int frameWidth = 640;  // --frame WxH: window points, or headless pixels
    int frameHeight = 1136;
    bool frameGiven = false;         // a window without --frame fits the display
    std::optional<double> clock;     // --clock T: a manual clock starting at T
    std::optional<uint64_t> seed;    // --seed N
    std::string script;              // --script FILE
    std::string record;              // --record FILE: the session as a play script
    std::string uiPreview;           // --ui-preview PACKAGE/ITEM
    std::string shot;                // --shot FILE.png (with --ui-preview)
    bool hostSim = false;            // --host-sim
    bool hostApp = false;            // a host app around the game (the page's window.acreHost)
    bool quitWhenShown = false;      // --quit-when-shown
    std::vector<std::string> hosts;  // --hosts A[,B...]: server-list addresses (ACRE_HOSTS)
    std::string resources;           // --resources URL: resource server base (ACRE_RESOURCES)
    bool help = false;

    // Parses argv; on a malformed command line returns nothing and sets `error`.
    static std::optional<AppOptions> parse(const std::vector<std::string>& args,
                                           std::string& error);
    static const char* usage();
};

}  // namespace acre
