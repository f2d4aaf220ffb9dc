// The desktop's fatal-signal trap and stack traces, through glibc's backtrace().
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/CrashReporter.h"

namespace acre {
namespace {

constexpr int kMaxFrames = 64;
// Filled once at install, so the signal handler only reads it.
char g_crashFile[4096] = {0};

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

}  // namespace

void CrashReporter::installSignals(const std::string& file) {
    std::strncpy(g_crashFile, file.c_str(), sizeof g_crashFile - 1);
    // backtrace() loads its unwinder on first use; do that now, not inside a handler.
    void* warm[1];
    backtrace(warm, 1);
    // A stack overflow faults with no stack left to run the handler on, so the handler has
    // its own: large enough for backtrace() and its symbol lookup.
    static std::vector<char> altStack(std::max<size_t>(size_t(1) << 16, SIGSTKSZ));
    stack_t stack{};
    stack.ss_sp = altStack.data();
    stack.ss_size = altStack.size();
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(sig, &action, nullptr);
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

}  // namespace acre
