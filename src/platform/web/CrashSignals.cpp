// The browser has no signals to trap: a trap of the wasm ends in the page's console, which
// shows its stack. Stack traces come from emscripten's.
#include <emscripten.h>

#include <string>

#include "platform/CrashReporter.h"

namespace acre {

void CrashReporter::installSignals(const std::string&) {}

std::string CrashReporter::stackTrace(int) {
    const int flags = EM_LOG_C_STACK | EM_LOG_JS_STACK;
    std::string trace(static_cast<size_t>(emscripten_get_callstack(flags, nullptr, 0)), '\0');
    trace.resize(static_cast<size_t>(
        emscripten_get_callstack(flags, trace.data(), static_cast<int>(trace.size()))));
    while (!trace.empty() && trace.back() == '\0') trace.pop_back();
    return trace;
}

}  // namespace acre
