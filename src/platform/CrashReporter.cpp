#include "platform/CrashReporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Service.h"

namespace acre {
namespace {

constexpr int kMaxFrames = 64;
// Filled once at install, so the signal handler only reads it.
char g_crashFile[4096] = {0};
std::string g_folder;

void writeAll(int fd, const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

// Only async-signal-safe calls here: open, write, backtrace_symbols_fd, close.
void onFatalSignal(int sig) {
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    const int fd = ::open(g_crashFile, O_WRONLY | O_CREAT | O_APPEND, 0644);
    for (int out : {fd, STDERR_FILENO}) {
        if (out < 0) continue;
        writeAll(out, "FATAL signal ");
        writeAll(out, strsignal(sig));
        writeAll(out, "\n");
        backtrace_symbols_fd(frames + 1, count - 1, out);
    }
    if (fd >= 0) ::close(fd);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void onTerminate() {
    std::string what = "uncaught exception";
    if (auto ex = std::current_exception()) {
        try {
            std::rethrow_exception(ex);
        } catch (const std::exception& e) {
            what += std::string(": ") + e.what();
        } catch (...) {
        }
    }
    CrashReporter::report(what);
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

}  // namespace

void CrashReporter::install(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    g_folder = folder;
    const std::string file = (std::filesystem::path(folder) / "fatal.log").string();
    std::strncpy(g_crashFile, file.c_str(), sizeof g_crashFile - 1);
    // backtrace() loads its unwinder on first use; do that now, not inside a handler.
    void* warm[1];
    backtrace(warm, 1);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, onFatalSignal);
    std::set_terminate(onTerminate);
}

std::string CrashReporter::stackTrace(int skip) {
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    std::string trace;
    if (char** symbols = backtrace_symbols(frames, count)) {
        for (int i = skip; i < count; ++i) trace += std::string(symbols[i]) + "\n";
        std::free(symbols);
    }
    return trace;
}

std::string CrashReporter::report(const std::string& error) {
    const std::string trace = stackTrace(2);
    Log::error("error report: {}", error);
    if (g_folder.empty()) return "";
    static int sequence = 0;
    const auto stamp = static_cast<long long>(Service<Clock>::get().now());
    const std::string path = (std::filesystem::path(g_folder) /
                              ("error-" + std::to_string(stamp) + "-" +
                               std::to_string(++sequence) + ".log"))
                                 .string();
    std::ofstream out(path);
    out << error << "\n" << trace;
    if (!out) {
        Log::error("error report cannot be written to {}", path);
        return "";
    }
    Log::info("error report written to {}", path);
    return path;
}

}  // namespace acre
