#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/CrashReporter.h"
#include "platform/Log.h"
#include "support/TempDir.h"

namespace acre {
namespace {

std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CrashReporter, AReportedErrorIsWrittenWithItsStackTrace) {
    test::TempDir dir;
    LogCapture log;
    CrashReporter::install((dir / "crash").string());
    const std::string path = CrashReporter::report("server list is not JSON");
    ASSERT_FALSE(path.empty());
    const std::string text = readAll(path);
    EXPECT_EQ(text.rfind("server list is not JSON\n", 0), 0u);
    EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 2);  // the message and some frames
    EXPECT_TRUE(log.contains("error report: server list is not JSON"));
    EXPECT_NE(CrashReporter::report("again"), path);  // each report its own file
    std::signal(SIGSEGV, SIG_DFL);
    std::signal(SIGABRT, SIG_DFL);
}

// Each step keeps a frame of its own, so the recursion cannot be folded; it ends only at
// a limit no stack reaches.
[[gnu::noinline]] int overflowStack(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (depth == std::numeric_limits<int>::max()) return frame[0];
    return overflowStack(depth + 1) + frame[0];
}

TEST(CrashReporter, AFatalSignalLeavesTheStackTraceInTheCrashFolder) {
    // A raised signal, and a stack overflow, whose handler has no stack left but its own.
    for (bool overflow : {false, true}) {
        SCOPED_TRACE(overflow ? "stack overflow" : "raised SIGSEGV");
        test::TempDir dir;
        const std::string folder = (dir / "crash").string();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CrashReporter::install(folder);
            ::close(STDERR_FILENO);  // the trace goes to the file; keep the test's output short
            if (overflow) overflowStack(0);
            std::raise(SIGSEGV);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGSEGV);
        const std::string text = readAll(std::filesystem::path(folder) / "fatal.log");
        EXPECT_NE(text.find("FATAL signal"), std::string::npos) << text;
        EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 2);
    }
}

}  // namespace
}  // namespace acre
