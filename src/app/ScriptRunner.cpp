/*
 * Plays a text script against the running app, one command per line. run() cleans each line and
 * hands it to execute(), which either acts (pointer, key, clock, video, host answer) and lets the
 * frame loop step, or writes what it finds to out_. Objects are named by slash-separated paths
 * that resolve() walks from an open window or the root at the moment of the command, so no pointer
 * is carried from one line to the next. Whatever returns false has filled in the error text; run()
 * prints that with the line number to err_ and ends with 1.
 */
#include "app/ScriptRunner.h"

#include <charconv>
#include <fstream>
#include <istream>
#include <map>
#include <ostream>
#include <sstream>

#include "engine/FrameLoop.h"
#include "framework/ModuleConfig.h"
#include "framework/manager/SdkManager.h"
#include "framework/manager/UIManager.h"
#include "framework/video/VideoPlayerUtil.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "platform/Clock.h"
#include "platform/Service.h"
#include "ui/Controller.h"
#include "ui/GButton.h"
#include "ui/GList.h"
#include "ui/GLoader.h"
#include "ui/GRoot.h"
#include "ui/GTextField.h"

namespace acre {
namespace {

// An empty text gives no parts, "/a" gives an empty first part and "a/" just "a", as getline
// yields nothing after a final separator. resolve() rejects the first two as an empty path.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(path);
    while (std::getline(in, part, '/')) parts.push_back(part);
    return parts;
}

// The whole text must be the number: "1.5" passes, while "1.5s", " 1" and "+1" fail. The last
// comparison turns away negative values and also NaN, which compares false with everything.
bool parseSeconds(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end && out >= 0;
}

// Same whole-text rule as parseSeconds, but negative values are let through, since a coordinate
// may be one.
bool parseFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

// '#' at the start of a line or after a blank starts a comment ("#N" inside a path does not);
// a host answer is passed whole, since its JSON texts may hold anything.
void stripComment(std::string& line) {
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return;
    if (line[first] == '#') {
        line.clear();
        return;
    }
    if (line.compare(first, 5, "host ") == 0) return;
    // "tap main/#3 # third" keeps "#3", which follows a slash, and is cut at the second '#'. The
    // blank left at the end is trimmed later by execute().
    for (size_t i = first + 1; i < line.size(); ++i) {
        if (line[i] == '#' && (line[i - 1] == ' ' || line[i - 1] == '\t')) {
            line.erase(i);
            return;
        }
    }
}

// An object counts as its own ancestor, so a direct hit on a tap's target passes; a null `o` gives
// false.
bool isAncestor(const GObject* ancestor, const GObject* o) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// Where an object sits, from below the root: what covers a target is told by its whole path,
// as many windows have an "n0".
std::string placeOf(const GObject& o) {
    std::string place = o.describe();
    // The walk stops at the object without a parent, so the root's own name is left out.
    for (const GObject* p = o.parent(); p && p->parent(); p = p->parent())
        place = p->describe() + "/" + place;
    return place;
}

// A loader is passed through: the children of what it holds are reached as its own.
const GComponent* asContainer(const GObject* o) {
    if (auto* loader = dynamic_cast<const GLoader*>(o)) return loader->component();
    return dynamic_cast<const GComponent*>(o);
}

}  // namespace

// The window list is a function asked anew at each lookup, so windows opened by earlier lines are
// found. The streams are held by reference and must outlive the runner.
ScriptRunner::ScriptRunner(FrameLoop& loop, GRoot& root, WindowList windows, std::ostream& out,
                           std::ostream& err)
    : loop_(loop), root_(root), windows_(std::move(windows)), out_(out), err_(err) {}

// An unreadable file gives the same 1 as a failing line, so only the text on err_ tells them
// apart.
int ScriptRunner::runFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        err_ << "script " << path << " cannot be read\n";
        return 1;
    }
    return run(in);
}

int ScriptRunner::run(std::istream& script) {
    std::string line;
    // The count goes up in the loop header, so blank and comment lines skipped by `continue` are
    // counted too and the reported number matches the file. '\r' counts as blank for scripts with
    // Windows line ends.
    for (int number = 1; std::getline(script, line); ++number) {
        stripComment(line);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::string error;
        if (!execute(line, error)) {
            err_ << "line " << number << ": " << error << "\n";
            return 1;
        }
    }
    return 0;
}

// Finds the object a path names, or returns null with `error` set. In "main/list/#12/n3" the first
// part is a window, "#12" the list item at index 12, and the others are child names. Although
// const, this scrolls every list it passes through with '#', so even a query such as "text" or
// "where" can move what is on the screen.
GObject* ScriptRunner::resolve(const std::string& path, std::string& error) const {
    const auto parts = splitPath(path);
    if (parts.empty() || parts[0].empty()) {
        error = "empty path";
        return nullptr;
    }
    GObject* current = nullptr;
    if (parts[0] == "root") {
        current = &root_;
    } else {
        for (auto& [name, window] : openWindows())
            if (name == parts[0]) current = window;  // the last one is the topmost
        if (!current) {
            error = "no open window " + parts[0];
            return nullptr;
        }
    }
    // The part of the path resolved so far, so that an error names the place where the walk
    // stopped.
    std::string walked = parts[0];
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::string& seg = parts[i];
        if (!seg.empty() && seg[0] == '#') {
            auto* list = dynamic_cast<GList*>(current);
            int index = -1;
            const std::string digits = seg.substr(1);
            // A bare "#" fails here for want of digits. "#-1" does parse and is caught by the
            // range test below; in a list of 12 items the last valid one is "#11".
            auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            if (!list || ec != std::errc{} || p != digits.data() + digits.size()) {
                error = seg + " needs a list before it and a number after '#'";
                return nullptr;
            }
            if (index < 0 || index >= list->numItems()) {
                error = "list " + walked + " has " + std::to_string(list->numItems()) +
                        " items, no " + seg;
                return nullptr;
            }
            // Scrolling comes before itemAt(), which can still answer null for an index in range;
            // that is reported as an item not made.
            list->scrollToView(index);
            current = list->itemAt(index);
            if (!current) {
                error = "item " + seg + " of list " + walked + " is not made";
                return nullptr;
            }
            walked += "/" + seg;
            continue;
        }
        const GComponent* container = asContainer(current);
        GObject* child = container ? container->findChild(seg) : nullptr;
        if (!child) {
            error = "no " + seg + " in " + walked;
            return nullptr;
        }
        current = child;
        walked += "/" + seg;
    }
    return current;
}

std::vector<std::pair<std::string, GObject*>> ScriptRunner::openWindows() const {
    // Calling an empty std::function would throw, so a runner without a window list simply has no
    // open windows; "root" paths still work.
    if (!windows_) return {};
    return windows_();
}

// Press and release go out at the same point, both before the single step. The result is always
// true, so that callers can return it as their own.
bool ScriptRunner::tapAt(float x, float y) {
    PointerEvent e;
    e.x = x;
    e.y = y;
    e.type = PointerEvent::Type::Down;
    loop_.dispatch(e);
    e.type = PointerEvent::Type::Up;
    loop_.dispatch(e);
    loop_.step();
    return true;
}

// Only the start of the path is compared. For tap and where, this form takes precedence over a
// window called "alert".
bool ScriptRunner::isAlertButton(const std::string& path) {
    return path.rfind("alert/", 0) == 0;
}

// Call only after isAlertButton(): the 6 skipped characters are the length of "alert/". The index
// is not checked against a count; a box without width is what tells that there is no such button.
bool ScriptRunner::alertButton(const std::string& path, DrawBox& box, std::string& error) const {
    const std::string number = path.substr(6);
    int index = -1;
    const auto [end, failure] =
        std::from_chars(number.data(), number.data() + number.size(), index);
    if (failure != std::errc() || end != number.data() + number.size()) {
        error = path + ": alert/ wants a button number";
        return false;
    }
    if (!loop_.alert().visible()) {
        error = "no alert is shown for " + path;
        return false;
    }
    box = loop_.alert().buttonBox(index);
    if (box.w <= 0) {
        error = "the alert has no button " + number;
        return false;
    }
    return true;
}

// Taps the centre of the target, but only if a player's finger would reach it there. Each
// obstacle, whether hidden, under an alert or covered, fails with its own message instead of
// tapping something else.
bool ScriptRunner::tap(const std::string& path, std::string& error) {
    if (isAlertButton(path)) {
        DrawBox box;
        return alertButton(path, box, error) && tapAt(box.x + box.w / 2, box.y + box.h / 2);
    }
    GObject* target = resolve(path, error);
    if (!target) return false;
    if (!target->shownOnStage()) {
        error = path + " is hidden";
        return false;
    }
    if (loop_.alert().visible()) {
        error = "an alert is on top of " + path;
        return false;
    }
    const PointF centre = target->localToGlobal({target->width() / 2, target->height() / 2});
    GObject* hit = root_.pick(centre);
    // A hit inside the target passes (a button's label when the button was named), and so does a
    // hit on something that holds it (the button when its label was named). A sibling or another
    // window lying above fails, and the message gives its place.
    if (!hit || !(isAncestor(target, hit) || isAncestor(hit, target))) {
        error = path + " is covered by " + (hit ? placeOf(*hit) : std::string("nothing"));
        return false;
    }
    return tapAt(centre.x, centre.y);
}

// Plays a film and returns only once its closing callback has come, or fails at the limit.
// Arguments are split at blanks, so the path cannot contain one; a third word is an error.
bool ScriptRunner::playVideo(const std::string& args, std::string& error) {
    std::istringstream in(args);
    std::string path, mode, extra;
    in >> path >> mode >> extra;
    if (path.empty() || !(mode.empty() || mode == "fullscreen") || !extra.empty()) {
        error = "video wants PATH [fullscreen], got '" + args + "'";
        return false;
    }
    bool closed = false;
    const VideoPlayer* player = VideoPlayerUtil::play(
        path, [&] { closed = true; }, !mode.empty());
    uint64_t drawn = player ? player->picturesShown() : 0;
    // The limit is counted in frame times, one per step, not in real time. The loop ends through
    // the callback alone, whether or not play() returned a player.
    for (double waited = 0; !closed; waited += FrameLoop::kFrameTime) {
        if (waited > kVideoLimitSeconds) {
            error = "video " + path + " had not ended after " +
                    std::to_string(int(kVideoLimitSeconds)) + " s";
            return false;
        }
        loop_.step();
        // Headless frames are drawn only for a shot; a film's pictures as they come.
        if (player && player->picturesShown() != drawn) {
            drawn = player->picturesShown();
            loop_.draw();
        }
    }
    // Indexed by the numeric value of the player's end state, so the order of these names must
    // follow that enum.
    static const char* const kEnds[] = {"playing", "paused", "stopped", "completed"};
    out_ << "video " << path << " "
         << (player ? kEnds[int(Service<VideoPlayer>::get().lastEnd())] : "not played") << "\n";
    return true;
}

// Runs one line. The first word is the command; the rest keeps its inner blanks but loses those at
// its end together with a '\r', so "tap main/n3 \r" looks for "main/n3".
bool ScriptRunner::execute(const std::string& line, std::string& error) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    std::string rest;
    std::getline(in >> std::ws, rest);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\r' || rest.back() == '\t'))
        rest.pop_back();

    if (command == "wait" || command == "advance") {
        double seconds = 0;
        if (!parseSeconds(rest, seconds)) {
            error = command + " wants seconds, got '" + rest + "'";
            return false;
        }
        if (command == "wait") {
            loop_.advance(seconds);
        } else {
            // Unlike "wait", which leaves the seconds to the frame loop, this moves the clock in
            // one jump and steps once: "advance 60" is a minute later after a single frame. Only a
            // manual clock can be moved so, hence the cast.
            auto* clock = dynamic_cast<ManualClock*>(&Service<Clock>::get());
            if (!clock) {
                error = "advance needs the manual clock (--headless or --clock)";
                return false;
            }
            clock->advance(seconds);
            loop_.step();
        }
        return true;
    }
    if (command == "tap") return tap(rest, error);
    // The point is used as given, without tap()'s tests for hidden, covered or alert-blocked
    // targets. A missing number stays an empty word, which parseFloat refuses.
    if (command == "tapxy") {
        std::istringstream xy(rest);
        std::string xs, ys, extra;
        float x = 0, y = 0;
        xy >> xs >> ys >> extra;
        if (!parseFloat(xs, x) || !parseFloat(ys, y) || !extra.empty()) {
            error = "tapxy wants X Y, got '" + rest + "'";
            return false;
        }
        return tapAt(x, y);
    }
    if (command == "key") {
        static const std::map<std::string, KeyEvent::Key> kKeys = {
            {"back", KeyEvent::Key::Back},
            {"f3", KeyEvent::Key::Overlay},
            {"f12", KeyEvent::Key::Screenshot}};
        const auto key = kKeys.find(rest);
        if (key == kKeys.end()) {
            error = "key wants back, f3 or f12, got '" + rest + "'";
            return false;
        }
        loop_.dispatch(KeyEvent{key->second});
        loop_.step();
        return true;
    }
    if (command == "shot") {
        if (rest.empty() || !loop_.screenshot(rest)) {
            error = "screenshot '" + rest + "' could not be written";
            return false;
        }
        return true;
    }
    if (command == "record") {
        if (rest.empty()) {
            out_ << "record " << Profile::Game().encodeRecord() << "\n";
            return true;
        }
        // One field: what a check needs, without the rest of the record.
        const auto record = nlohmann::json::parse(Profile::Game().encodeRecord(), nullptr, false);
        // With exceptions turned off, text that does not parse gives a discarded value, which is
        // no object and ends here as well. contains() must come first, because operator[] on a
        // const object requires the key to exist.
        if (!record.is_object() || !record.contains(rest)) {
            error = "the record has no field " + rest;
            return false;
        }
        out_ << "record " << rest << " " << record[rest].dump() << "\n";
        return true;
    }
    if (command == "check") {
        // check FIELD JSON: the record's field must be that value (a recorded session's end).
        const size_t space = rest.find(' ');
        // Only the first blank splits, so the JSON may hold more of them. Strings need their
        // quotes: `check name "a b"` works, while `check name bob` is not JSON and is refused, as
        // is a field without a value.
        const std::string field = rest.substr(0, space);
        const auto want = nlohmann::json::parse(
            space == std::string::npos ? std::string() : rest.substr(space + 1), nullptr, false);
        if (field.empty() || want.is_discarded()) {
            error = "check wants FIELD JSON, got '" + rest + "'";
            return false;
        }
        // FIELD may go into the field's parts: rotateTurntableCountData/count.
        const auto record = nlohmann::json::parse(Profile::Game().encodeRecord(), nullptr, false);
        const nlohmann::json* have = nullptr;
        try {
            // "a/b" becomes the pointer "/a/b", and a number picks an array element, as in
            // "items/0". A malformed pointer throws; the catch leaves `have` null, so it is
            // reported like an absent field.
            const nlohmann::json::json_pointer at("/" + field);
            if (record.is_object() && record.contains(at)) have = &record.at(at);
        } catch (const nlohmann::json::exception&) {
        }
        if (!have) {
            error = "the record has no field " + field;
            return false;
        }
        // Values are compared, not texts: 5 equals 5.0 and the order of an object's keys does not
        // matter, but that of an array's elements does.
        if (*have != want) {
            error = "check " + field + ": the record has " + have->dump() +
                    ", the script expects " + want.dump();
            return false;
        }
        return true;
    }
    if (command == "alert") {
        if (!rest.empty()) {
            error = "alert takes no arguments, got '" + rest + "'";
            return false;
        }
        const AlertOverlay& alert = loop_.alert();
        if (alert.visible()) {
            out_ << "alert " << alert.title() << " | " << alert.message() << "\n";
        } else {
            // Having no alert is an answer, not a failure, so the script goes on.
            out_ << "alert none\n";
        }
        return true;
    }
    if (command == "windows") {
        out_ << "windows";
        for (auto& [name, window] : openWindows()) out_ << " " << name;
        out_ << "\n";
        return true;
    }
    if (command == "open") {
        // Split at the first slash: "a/b/c" asks for entry "b/c" of group "a". Without a slash the
        // registry is not asked at all.
        const auto slash = rest.find('/');
        ConfigVO* entry =
            slash == std::string::npos
                ? nullptr
                : ModuleConfig::get().find(rest.substr(0, slash), rest.substr(slash + 1));
        if (!entry) {
            error = "open wants GROUP/ENTRY of the window registry, got '" + rest + "'";
            return false;
        }
        UIManage().openWinView(entry);
        loop_.step();
        return true;
    }
    if (command == "video") return playVideo(rest, error);
    if (command == "host") {
        // stripComment() left this line whole, so a '#' in the answer arrives intact; only blanks
        // at its very end are gone.
        sdk().OnSDKCallBack(rest);
        loop_.step();
        return true;
    }
    if (command == "where") {
        if (isAlertButton(rest)) {
            DrawBox box;
            if (!alertButton(rest, box, error)) return false;
            out_ << "where " << rest << " " << box.x + box.w / 2 << " " << box.y + box.h / 2 << " "
                 << box.w << " " << box.h << "\n";
            return true;
        }
        GObject* o = resolve(rest, error);
        if (!o) return false;
        const PointF centre = o->localToGlobal({o->width() / 2, o->height() / 2});
        const PointF corner = o->localToGlobal({0, 0});
        // Both corners are converted, so the printed size is in global units: an object 100 wide
        // shown at half scale prints 50. The centre is the point tap() would press, but nothing
        // here tests whether it can be reached.
        const PointF far = o->localToGlobal({o->width(), o->height()});
        out_ << "where " << rest << " " << centre.x << " " << centre.y << " " << far.x - corner.x
             << " " << far.y - corner.y << "\n";
        return true;
    }
    if (command == "text" || command == "visible" || command == "page") {
        // For text and visible the path is the whole rest of the line, blanks included; for page
        // it ends at the first blank, and the controller is "c1" unless a second word names
        // another.
        std::string path = rest, controllerName = "c1";
        if (command == "page") {
            std::istringstream words(rest);
            std::string given, extra;
            words >> path >> given >> extra;
            if (!extra.empty()) {
                error = "page wants PATH [CONTROLLER], got '" + rest + "'";
                return false;
            }
            if (!given.empty()) controllerName = given;
        }
        GObject* o = resolve(path, error);
        if (!o) return false;
        if (command == "visible") {
            // A hidden object prints false and the script goes on; only a path that does not
            // resolve is an error.
            out_ << "visible " << path << " " << (o->shownOnStage() ? "true" : "false") << "\n";
        } else if (command == "text") {
            if (auto* t = dynamic_cast<GTextField*>(o)) {
                out_ << "text " << path << " " << t->text() << "\n";
            } else if (auto* b = dynamic_cast<GButton*>(o)) {
                out_ << "text " << path << " " << b->title() << "\n";
            } else if (auto* l = dynamic_cast<GLoader*>(o)) {
                // Here the loader itself is meant and gives its address, whereas page looks
                // through it at the component it holds.
                out_ << "text " << path << " " << l->url() << "\n";
            } else {
                error = path + " is not a text, a button or a picture loader";
                return false;
            }
        } else {
            const GComponent* c = asContainer(o);
            Controller* controller = c ? c->findController(controllerName) : nullptr;
            if (!controller) {
                error = "no controller " + controllerName + " on " + path;
                return false;
            }
            out_ << "page " << path << " " << controller->selectedIndex() << "\n";
        }
        return true;
    }
    // An unknown word ends the run, so a misspelt command cannot pass unnoticed.
    error = "unknown command '" + command + "'";
    return false;
}

}  // namespace acre
