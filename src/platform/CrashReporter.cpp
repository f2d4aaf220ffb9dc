/*
 * Writes error reports to numbered files in the folder that install() sets, and routes
 * std::terminate into the same path. Until install() has run, a report goes only to the log.
 */
#include "platform/CrashReporter.h"

#include <csignal>
#include <exception>
#include <filesystem>
#include <fstream>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Service.h"

namespace acre {
namespace {

std::string g_folder;

void onTerminate() {
    std::string what = "uncaught exception";
    // There may be no current exception, or one not derived from std::exception; the plain text is
    // then reported as it is.
    if (auto ex = std::current_exception()) {
        try {
            std::rethrow_exception(ex);
        } catch (const std::exception& e) {
            what += std::string(": ") + e.what();
        } catch (...) {
        }
    }
    CrashReporter::report(what);
    // The report is already made, so the default action is restored to keep abort() from entering
    // the SIGABRT trap as well.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

}  // namespace

void CrashReporter::install(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    g_folder = folder;
    installSignals((std::filesystem::path(folder) / "fatal.log").string());
    std::set_terminate(onTerminate);
}

std::string CrashReporter::report(const std::string& error) {
    const std::string trace = stackTrace(2);
    Log::error("error report: {}", error);
    if (g_folder.empty()) return "";
    static int sequence = 0;
    const auto stamp = static_cast<long long>(now());
    // The sequence number keeps apart reports made within the same second.
    std::string path = (std::filesystem::path(g_folder) / ("error-" + std::to_string(stamp) + "-" +
                                                           std::to_string(++sequence) + ".log"))
                           .string();
    std::ofstream out(path);
    out << error << "\n" << trace;
    // Tested after the write, so a file that failed to open is caught here too.
    if (!out) {
        Log::error("error report cannot be written to {}", path);
        return "";
    }
    Log::info("error report written to {}", path);
    return path;
}

}  // namespace acre
