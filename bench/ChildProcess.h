// Runs a program as a child process and reports its wall time and peak resident memory, for
// the benchmarks that measure whole starts and runs, with what those benchmarks share.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace acre::bench {

struct ChildRun {
    bool ok = false;  // started and exited with 0
    double seconds = 0;
    double peakMiB = 0;
    // For each marker, when the child first wrote a line containing it (0: it never did).
    std::vector<double> marks;
};

// A new, empty folder for a child's data (a new player), or empty when none can be made.
inline std::string newDataFolder(const std::string& prefix) {
    std::string folder = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    return mkdtemp(folder.data()) ? folder : std::string();
}

// The "min" statistic of the repetitions.
inline double minimum(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

// A command line and its environment as posix_spawn takes them: `env` ("NAME=value") is added
// to this process's environment.
class SpawnArgs {
  public:
    SpawnArgs(const std::vector<std::string>& argv, const std::vector<std::string>& env)
        : args_(argv), env_(env) {
        for (char** e = environ; *e; ++e) env_.emplace_back(*e);
        for (auto& a : args_) argPointers_.push_back(a.data());
        for (auto& e : env_) envPointers_.push_back(e.data());
        argPointers_.push_back(nullptr);
        envPointers_.push_back(nullptr);
    }
    SpawnArgs(const SpawnArgs&) = delete;
    SpawnArgs& operator=(const SpawnArgs&) = delete;

    const char* program() const { return args_[0].c_str(); }
    char* const* argv() const { return argPointers_.data(); }
    char* const* envp() const { return envPointers_.data(); }

  private:
    std::vector<std::string> args_, env_;
    std::vector<char*> argPointers_, envPointers_;  // each list ended by a null
};

// `env` is added to this process's environment ("NAME=value"). Without `markers` the output
// goes to /dev/null; with them, the output is read for them as it comes.
inline ChildRun runChild(const std::vector<std::string>& argv,
                         const std::vector<std::string>& env = {},
                         const std::vector<std::string>& markers = {}) {
    const SpawnArgs spawn(argv, env);
    int output[2] = {-1, -1};
    if (!markers.empty() && pipe2(output, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd : {1, 2}) {
        if (markers.empty())
            posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_WRONLY, 0);
        else
            posix_spawn_file_actions_adddup2(&actions, output[1], fd);
    }
    ChildRun run;
    run.marks.assign(markers.size(), 0.0);
    const auto start = std::chrono::steady_clock::now();
    auto since = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, spawn.program(), &actions, nullptr, spawn.argv(), spawn.envp());
    posix_spawn_file_actions_destroy(&actions);
    if (!markers.empty()) {
        close(output[1]);
        std::string seen;
        char buffer[4096];
        ssize_t n = 0;
        while (spawned == 0 && (n = read(output[0], buffer, sizeof buffer)) > 0) {
            seen.append(buffer, size_t(n));
            for (size_t i = 0; i < markers.size(); ++i)
                if (run.marks[i] == 0 && seen.find(markers[i]) != std::string::npos)
                    run.marks[i] = since();
        }
        close(output[0]);
    }
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.seconds = since();
    run.peakMiB = double(usage.ru_maxrss) / 1024.0;  // kilobytes
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// A child left running while it is measured: started with its output read for markers, its
// processor time read from /proc, then ended with SIGTERM (SDL turns it into a quit).
class RunningChild {
  public:
    RunningChild(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
        const SpawnArgs spawn(argv, env);
        int output[2] = {-1, -1};
        if (pipe2(output, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        for (int fd : {1, 2}) posix_spawn_file_actions_adddup2(&actions, output[1], fd);
        if (posix_spawn(&pid_, spawn.program(), &actions, nullptr, spawn.argv(), spawn.envp()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(output[1]);
        out_ = output[0];
    }
    ~RunningChild() { stop(); }
    RunningChild(const RunningChild&) = delete;
    RunningChild& operator=(const RunningChild&) = delete;

    // Reads the output until a line holds `marker`; false when the child ended first.
    bool waitFor(const std::string& marker) {
        if (pid_ <= 0) return false;
        char buffer[4096];
        size_t at = 0;
        while ((at = seen_.find(marker, scanned_)) == std::string::npos) {
            const ssize_t n = read(out_, buffer, sizeof buffer);
            if (n <= 0) return false;
            seen_.append(buffer, size_t(n));
        }
        scanned_ = at + marker.size();
        return true;
    }
    // User and system time so far, in seconds.
    double cpuSeconds() const {
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        const size_t close = text.rfind(')');  // the name may hold spaces
        if (close == std::string::npos) return 0;
        std::istringstream fields(text.substr(close + 2));
        std::string skip;
        for (int i = 0; i < 11; ++i) fields >> skip;  // state .. cmajflt
        double user = 0, system = 0;
        fields >> user >> system;
        return (user + system) / double(sysconf(_SC_CLK_TCK));
    }
    // Ends it and reads the rest of its output; true when it exited with 0.
    bool stop() {
        if (pid_ <= 0) return false;
        kill(pid_, SIGTERM);
        char buffer[4096];
        ssize_t n = 0;
        while ((n = read(out_, buffer, sizeof buffer)) > 0) seen_.append(buffer, size_t(n));
        close(out_);
        int status = 0;
        const bool waited = waitpid(pid_, &status, 0) == pid_;
        pid_ = -1;
        return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // Everything it wrote so far.
    const std::string& output() const { return seen_; }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string seen_;
    size_t scanned_ = 0;
};

}  // namespace acre::bench
