// The game's log: one line per message, "LEVEL message", to standard error and optionally to
// a file in the writable folder. Tests capture lines with LogCapture to check what was said.
#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace acre {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

class Log {
  public:
    template <class... Args>
    static void debug(fmt::format_string<Args...> f, Args&&... args) {
        write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void info(fmt::format_string<Args...> f, Args&&... args) {
        write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void warn(fmt::format_string<Args...> f, Args&&... args) {
        write(LogLevel::Warn, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void error(fmt::format_string<Args...> f, Args&&... args) {
        write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    static void write(LogLevel level, std::string_view message);
    // Lines below `level` are dropped (default Info; ACRE_LOG_LEVEL=debug lowers it).
    static void setLevel(LogLevel level);
    static LogLevel level();
    // Also appends every line to `path` (created if missing); an empty path stops that.
    // Returns false, and logs why, when the file cannot be opened. The file is bounded: once
    // it holds kMaxFileBytes it becomes `path` + ".1" (replacing the one before) and a new
    // file starts, so the log never takes more than about twice that.
    static bool setFile(const std::string& path);
    static constexpr std::size_t kMaxFileBytes = std::size_t(1) << 20;
    // A longer message is cut there, in the file and on standard error, and its size told.
    static constexpr std::size_t kMaxLineBytes = std::size_t(16) << 10;
    // Standard error can be silenced (tests that expect errors keep the output readable).
    static void setStderr(bool enabled);

    using Listener = std::function<void(LogLevel, std::string_view)>;
    static int addListener(Listener listener);
    static void removeListener(int id);
};

const char* logLevelName(LogLevel level);

// Collects every line written while it lives.
class LogCapture {
  public:
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // True when some captured line contains `needle`.
    bool contains(std::string_view needle) const;
    void clear() { lines_.clear(); }

  private:
    int id_;
    bool quiet_;
    std::vector<std::string> lines_;
};

}  // namespace acre
