/*
 * Turns the command line and two environment variables into one AppOptions value, or into nothing
 * plus a message for the user. The environment is read first, so an argument overwrites it, and of
 * two equal options the later wins. Parsing stops at the first bad argument, and the half-filled
 * options are dropped with it. The helpers above the class methods are strict about numbers but
 * lenient about empty list items.
 */
#include "app/AppOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace acre {
namespace {

// Succeeds only if the number takes up the whole text: "12x" stops at the x, so ptr is not end,
// and empty text gives an error code. from_chars also refuses leading spaces and a plus sign, and
// ignores the locale.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

// "640x1136" splits at index 3 into 640 and 1136. A second x stays in the height part and makes it
// fail. w and h may already be written when this returns false.
bool parseFrame(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    return x != std::string::npos && parseNumber(text.substr(0, x), w) &&
           parseNumber(text.substr(x + 1), h) && w > 0 && h > 0;
}

// Empty items are dropped, so "a,,b," gives a and b, and "," gives an empty list. Spaces are kept
// as part of an item.
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    while (start <= text.size()) {
        // Without a further comma, find gives npos, which min cuts to the text's end. For "a,b"
        // the ends are 1 and 3; start then becomes 4, past the size of 3, and the loop stops.
        const size_t comma = std::min(text.find(',', start), text.size());
        if (comma > start) items.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

}  // namespace

// Kept by hand beside parse(): a new option needs a branch there and a line here.
const char* AppOptions::usage() {
    return "usage: acre [options]\n"
           "  --headless                 offscreen rendering, no window and no audio device\n"
           "  --data-dir DIR             the writable folder (preferences, record, log)\n"
           "  --frame WxH                window points, or headless pixels (default 640x1136)\n"
           "  --clock T                  a manual clock starting at T (seconds since the epoch)\n"
           "  --seed N                   seeds the random service\n"
           "  --script FILE              plays the script (docs/play-script.md), then exits\n"
           "  --record FILE              writes the session's taps, keys and waits as a script\n"
           "  --host-sim                 the desktop host simulator instead of the loop-back\n"
           "  --hosts A[,B...]           server-list addresses, tried in order\n"
           "  --resources URL            the resource server's base address\n"
           "  --quit-when-shown          exits once the main screen is shown whole (loading view "
           "gone)\n"
           "  --ui-preview PACKAGE/ITEM --shot FILE.png\n"
           "                             renders one package item to a PNG and exits\n"
           "  --help, -h                 this text\n"
           "environment:\n"
           "  ACRE_HOSTS                 as --hosts (the option wins)\n"
           "  ACRE_RESOURCES             as --resources (the option wins)\n"
           "  ACRE_DATA_DIR              the writable folder when --data-dir is not given;\n"
           "                             else $XDG_DATA_HOME/acre, else $HOME/.local/share/acre\n"
           "  ACRE_RES_DIR               the shipped resource folder (default res)\n"
           "  ACRE_APP_ID                the application id (default com.acre.farm)\n"
           "  ACRE_APP_VERSION           the application version (default 0.1.0)\n"
           "  ACRE_NOTCH_HEIGHT          the notch height in design units (default 0)\n"
           "  ACRE_FONT                  the font file (default: found through fontconfig)\n"
           "  ACRE_LOG_LEVEL             debug, warn or error (default info)\n";
}

std::optional<AppOptions> AppOptions::parse(const std::vector<std::string>& args,
                                            std::string& error) {
    AppOptions o;
    // The environment names real servers too; the command line wins.
    if (const char* hosts = std::getenv("ACRE_HOSTS")) o.hosts = splitList(hosts);
    if (const char* resources = std::getenv("ACRE_RESOURCES")) o.resources = resources;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves i past it, so the loop doesn't
        // read it as an option. It's taken whatever it looks like: "--script --headless" names a
        // file "--headless".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--host-sim") {
            o.hostSim = true;
        } else if (a == "--quit-when-shown") {
            o.quitWhenShown = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on, so a bad argument after --help still gives an error.
            o.help = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--ui-preview") {
            if (!value(o.uiPreview)) return std::nullopt;
        } else if (a == "--hosts") {
            if (!value(v)) return std::nullopt;
            // Replaces the list from ACRE_HOSTS instead of adding to it.
            o.hosts = splitList(v);
            if (o.hosts.empty()) {
                error = "--hosts wants one or more addresses separated by commas";
                return std::nullopt;
            }
        } else if (a == "--resources") {
            if (!value(o.resources)) return std::nullopt;
        } else if (a == "--record") {
            if (!value(o.record)) return std::nullopt;
        } else if (a == "--shot") {
            if (!value(o.shot)) return std::nullopt;
        } else if (a == "--frame") {
            if (!value(v)) return std::nullopt;
            if (!parseFrame(v, o.frameWidth, o.frameHeight)) {
                error = "--frame wants WIDTHxHEIGHT, got " + v;
                return std::nullopt;
            }
            // Tells an explicit size from the default, even when both are equal.
            o.frameGiven = true;
        } else if (a == "--clock") {
            if (!value(v)) return std::nullopt;
            double t = 0;
            if (!parseNumber(v, t)) {
                error = "--clock wants seconds since the epoch, got " + v;
                return std::nullopt;
            }
            o.clock = t;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            // Being unsigned, it refuses "-1"; "1.5" fails too, as parsing stops at the point.
            uint64_t s = 0;
            if (!parseNumber(v, s)) {
                error = "--seed wants a whole number, got " + v;
                return std::nullopt;
            }
            o.seed = s;
        } else {
            // Plain words without dashes and the form "--seed=5" end here as well.
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // Checked after the loop so that the two options may come in either order. --shot alone is
    // accepted.
    if (!o.uiPreview.empty() && o.shot.empty()) {
        error = "--ui-preview needs --shot FILE.png";
        return std::nullopt;
    }
    return o;
}

}  // namespace acre
