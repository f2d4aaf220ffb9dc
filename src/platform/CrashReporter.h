// The error trap: a fatal signal or an uncaught exception writes the stack trace to a file in
// the crash folder (the writable folder's "crash/") and to the log before the process ends;
// report() does the same for an error the program survives (a configuration that does not
// decode). On a phone the host's crash reporter takes these reports instead.
#pragma once

#include <string>

namespace acre {

class CrashReporter {
  public:
    // Installs the trap for SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT and std::terminate,
    // writing into `folder` (created when missing).
    static void install(const std::string& folder);
    // Writes `error` with the current stack trace to a new file of the crash folder and to
    // the log; returns the file's path ("" when no folder is installed or it cannot be written).
    static std::string report(const std::string& error);
    // The stack trace of the caller, one frame a line, starting `skip` frames up.
    static std::string stackTrace(int skip = 1);

  private:
    // The platform's traps of fatal signals, writing into `file` (CrashSignals.cpp; the
    // browser has none: a trap of the wasm ends in the page's console).
    static void installSignals(const std::string& file);
};

}  // namespace acre
