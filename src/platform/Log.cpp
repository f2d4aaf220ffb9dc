/*
 * Filters and shortens log messages, writes them to standard error and an optional file, then
 * passes them to the listeners. The settings, the open file and the listeners sit in one
 * process-wide state behind one mutex. write() does its output under that lock but calls the
 * listeners after releasing it. LogCapture is such a listener, registered for as long as it lives.
 */
#include "platform/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace acre {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel level = LogLevel::Info;
    bool toStderr = true;
    std::FILE* file = nullptr;
    std::string filePath;
    std::size_t fileBytes = 0;
    std::map<int, Log::Listener> listeners;
    int nextId = 1;

    LogState() {
        // Any other value, "info" or an upper-case "DEBUG" included, leaves the level at Info.
        if (const char* env = std::getenv("ACRE_LOG_LEVEL")) {
            if (std::strcmp(env, "debug") == 0)
                level = LogLevel::Debug;
            else if (std::strcmp(env, "warn") == 0)
                level = LogLevel::Warn;
            else if (std::strcmp(env, "error") == 0)
                level = LogLevel::Error;
        }
    }
};

LogState& state() {
    // Built on first use, so static objects elsewhere can log while they are being constructed.
    static LogState s;
    return s;
}

// Starts a new file once this one is full, keeping the full one as the old file.
void rotateWhenFull(LogState& s) {
    // The caller holds the mutex. If the new file cannot be opened, `file` stays null and file
    // output stops until the next setFile().
    if (!s.file || s.fileBytes < Log::kMaxFileBytes) return;
    std::fclose(s.file);
    const std::string old = s.filePath + ".1";
    std::rename(s.filePath.c_str(), old.c_str());
    s.file = std::fopen(s.filePath.c_str(), "w");
    s.fileBytes = 0;
}

}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "DEBUG";
        case LogLevel::Info:
            return "INFO";
        case LogLevel::Warn:
            return "WARN";
        case LogLevel::Error:
            return "ERROR";
    }
    return "?";
}

void Log::write(LogLevel level, std::string_view message) {
    LogState& s = state();
    std::map<int, Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        if (level < s.level) return;
        // Keep one message on one line, whatever it holds, and within a line's bound.
        const std::string_view kept = message.substr(0, kMaxLineBytes);
        std::string line;
        line.reserve(kept.size());
        for (char c : kept) line += (c == '\n' || c == '\r') ? ' ' : c;
        // A message of 20000 bytes keeps its first 16384 and then gets " ... (cut, 20000 bytes in
        // all)", which comes on top of the limit.
        if (kept.size() < message.size())
            line += fmt::format(" ... (cut, {} bytes in all)", message.size());
        if (s.toStderr) std::fprintf(stderr, "%s %s\n", logLevelName(level), line.c_str());
        if (s.file) {
            const int written = std::fprintf(s.file, "%s %s\n", logLevelName(level), line.c_str());
            std::fflush(s.file);
            if (written > 0) s.fileBytes += static_cast<std::size_t>(written);
            rotateWhenFull(s);
        }
        // Copied so that listeners run without the mutex, which is not recursive: a listener may
        // log or remove itself. It receives the whole message, uncut and with its line breaks.
        listeners = s.listeners;
    }
    for (auto& [id, listener] : listeners) listener(level, message);
}

void Log::setLevel(LogLevel level) {
    std::lock_guard lock(state().mutex);
    state().level = level;
}

LogLevel Log::level() {
    std::lock_guard lock(state().mutex);
    return state().level;
}

bool Log::setFile(const std::string& path) {
    LogState& s = state();
    std::FILE* opened = nullptr;
    if (!path.empty()) {
        opened = std::fopen(path.c_str(), "a");
        if (!opened) {
            // Logged before the lock below is taken, because write() locks the same mutex. The
            // file used so far stays open.
            Log::error("log file {} cannot be opened: {}", path, std::strerror(errno));
            return false;
        }
    }
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = opened;
    s.filePath = path;
    s.fileBytes = 0;
    // The position after opening for append need not be the end, so seek there to count what
    // earlier runs wrote.
    if (opened && std::fseek(opened, 0, SEEK_END) == 0) {
        const long size = std::ftell(opened);
        if (size > 0) s.fileBytes = static_cast<std::size_t>(size);
    }
    rotateWhenFull(s);  // a file left full by an earlier run
    return true;
}

void Log::setStderr(bool enabled) {
    std::lock_guard lock(state().mutex);
    state().toStderr = enabled;
}

int Log::addListener(Listener listener) {
    std::lock_guard lock(state().mutex);
    // Ids only grow, so the map calls listeners in the order they were added.
    int id = state().nextId++;
    state().listeners.emplace(id, std::move(listener));
    return id;
}

void Log::removeListener(int id) {
    std::lock_guard lock(state().mutex);
    state().listeners.erase(id);
}

LogCapture::LogCapture(bool quiet) : quiet_(quiet) {
    // Messages below the current level never get here, so capturing debug lines needs setLevel()
    // first.
    id_ = Log::addListener([this](LogLevel level, std::string_view message) {
        lines_.push_back(std::string(logLevelName(level)) + " " + std::string(message));
    });
    if (quiet_) Log::setStderr(false);
}

LogCapture::~LogCapture() {
    Log::removeListener(id_);
    if (quiet_) Log::setStderr(true);
}

bool LogCapture::contains(std::string_view needle) const {
    for (const auto& line : lines_)
        if (line.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace acre
