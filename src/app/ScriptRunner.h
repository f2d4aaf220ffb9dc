// The play-script driver: runs the commands of a script file one line at a time against the
// running game, as a tester would tap it (docs/play-script.md is the contract). Output goes to
// standard output; the first failing line stops the script with "line N: what" on standard
// error and exit status 1.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace acre {

class FrameLoop;
class GObject;
class GRoot;
struct DrawBox;

class ScriptRunner {
  public:
    // The open windows, bottom to top, each with its item name.
    using WindowList = std::function<std::vector<std::pair<std::string, GObject*>>()>;

    // The loop, the root and both streams must outlive the runner.
    ScriptRunner(FrameLoop& loop, GRoot& root, WindowList windows, std::ostream& out,
                 std::ostream& err);

    // 0 when every line succeeded, 1 otherwise.
    int runFile(const std::string& path);
    int run(std::istream& script);

    // Finds the object a PATH names, or nothing with `error` set.
    GObject* resolve(const std::string& path, std::string& error) const;

  private:
    // Runs one line; false with `error` set when it fails.
    bool execute(const std::string& line, std::string& error);
    bool tap(const std::string& path, std::string& error);
    // "alert/N" names button N of the alert on screen: its box, or false with `error` set.
    static bool isAlertButton(const std::string& path);
    bool alertButton(const std::string& path, DrawBox& box, std::string& error) const;
    bool tapAt(float x, float y);
    // `video PATH [fullscreen]`: plays the film and runs frames until it has gone.
    bool playVideo(const std::string& args, std::string& error);
    static constexpr double kVideoLimitSeconds = 600;
    std::vector<std::pair<std::string, GObject*>> openWindows() const;

    FrameLoop& loop_;
    GRoot& root_;
    WindowList windows_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace acre
