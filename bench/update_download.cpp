// An update from a local nginx on 127.0.0.1 (100, 400 and 1,600 files of 50 MB in all, and 400
// files of 200 MB; sizes log-uniform from 1 KB): wall time of the launcher's check and main
// phase (manifest, every digest checked while the bytes stream in, files moved into place, the
// database written) against `curl --parallel --parallel-max 6` fetching the same URLs into a
// folder, the two taking turns. Counters: launcher_s and curl_s (medians), and the ratio of
// each turn's pair: ratio_min, ratio_median.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "ChildProcess.h"
#include "app/ResourcePublisher.h"
#include "app/ResourceUpdater.h"
#include "framework/GameConfig.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/Md5.h"
#include "platform/Random.h"
#include "platform/Service.h"

extern char** environ;

namespace acre {
namespace {

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

const std::string kVersion = "2.0.0.0";
// The executable's default application version, which names its server list.
const std::string kAppVersion = "0.1.0";

double secondsSince(Steady::time_point start) {
    return std::chrono::duration<double>(Steady::now() - start).count();
}

pid_t spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

int freePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    const bool bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                       getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
    if (fd >= 0) close(fd);
    return bound ? ntohs(addr.sin_port) : -1;
}

bool accepts(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}

// The files, the published version folder and nginx serving it, for as long as it lives.
struct UpdateServer {
    fs::path work;
    pid_t nginx = -1;
    int port = 0;
    int files;
    int64_t total;
    std::map<std::string, std::string> digests;  // manifest path -> md5

    UpdateServer(int fileCount, int64_t totalBytes) : files(fileCount), total(totalBytes) {
        std::string pattern = (fs::temp_directory_path() / "acre-bench-XXXXXX").string();
        work = mkdtemp(pattern.data());
        makeTree();
        port = freePort();
        if (port < 0) throw std::runtime_error("no free local port");
        PublishOptions options;
        options.tree = (work / "tree").string();
        options.version = kVersion;
        options.out = (work / "www").string();
        // The game's own server list offers the version: the game updates through --hosts.
        options.appVersion = kAppVersion;
        options.resources = url();
        std::string error;
        if (!ResourcePublisher::publish(options, error)) throw std::runtime_error(error);
        startNginx();
    }
    ~UpdateServer() {
        if (nginx > 0) {
            kill(nginx, SIGTERM);
            waitpid(nginx, nullptr, 0);
        }
        std::error_code ec;
        fs::remove_all(work, ec);
    }

    void makeTree() {
        MtRandom random(42);
        std::vector<double> weights(files);
        for (double& w : weights) w = std::pow(2048.0, random.uniform(0, 1000000) / 1e6);
        // Log-uniform sizes from 1 KB, scaled to the total; none above 2 MB or eight times the
        // mean, whichever is larger.
        const int64_t largest = std::max<int64_t>(2 << 20, 8 * total / files);
        double scale = 1.0;
        std::vector<int64_t> sizes(files);
        for (int round = 0; round < 50; ++round) {
            int64_t sum = 0;
            for (int i = 0; i < files; ++i) {
                sizes[i] = std::clamp<int64_t>(static_cast<int64_t>(1024 * weights[i] * scale),
                                               1024, largest);
                sum += sizes[i];
            }
            scale *= static_cast<double>(total) / static_cast<double>(sum);
        }
        std::mt19937_64 bytes(7);
        for (int i = 0; i < files; ++i) {
            std::string path = fmt::format("res/pack{}/file{:04}.bin", i % 8, i);
            std::string content(static_cast<size_t>(sizes[i]), '\0');
            for (size_t j = 0; j + 8 <= content.size(); j += 8) {
                uint64_t v = bytes();
                std::memcpy(&content[j], &v, 8);
            }
            fs::create_directories((work / "tree" / path).parent_path());
            std::ofstream(work / "tree" / path, std::ios::binary) << content;
            digests[path] = Md5::ofBytes(content);
        }
    }

    void startNginx() {
        fs::path root = work / "www";
        std::ofstream(work / "nginx.conf") << fmt::format(
            "daemon off; master_process off; worker_processes 1;\n"
            "pid {0}/nginx.pid; error_log {0}/error.log;\n"
            "events {{ worker_connections 256; }}\n"
            "http {{ access_log off; sendfile on; tcp_nopush on; keepalive_requests 100000;\n"
            "  client_body_temp_path {0}/body; proxy_temp_path {0}/proxy;\n"
            "  fastcgi_temp_path {0}/fastcgi;\n"
            "  server {{ listen 127.0.0.1:{1}; root {2}; }} }}\n",
            work.string(), port, root.string());
        nginx = spawn({"nginx", "-p", work.string(), "-c", (work / "nginx.conf").string()});
        if (nginx < 0) throw std::runtime_error("cannot start nginx");
        for (int i = 0; i < 200 && !accepts(port); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!accepts(port)) throw std::runtime_error("nginx did not start");
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }
};

double curlSeconds(const UpdateServer& server) {
    fs::path out = server.work / "curl-out";
    fs::remove_all(out);
    std::ofstream config(server.work / "curl.conf");
    for (const auto& [path, md5] : server.digests) {
        config << "url = \"" << server.url() << "/" << kVersion << "/" << path << "\"\n"
               << "output = \"" << (out / path).string() << "\"\n";
    }
    config.close();
    auto start = Steady::now();
    pid_t curl = spawn({"curl", "--parallel", "--parallel-max", "6", "--create-dirs", "-s",
                        "--no-progress-meter", "-K", (server.work / "curl.conf").string()});
    int status = 0;
    waitpid(curl, &status, 0);
    double seconds = secondsSince(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("curl failed");
    return seconds;
}

// The launcher's check and main phase in a 60 Hz frame loop that gives the downloads what is
// left of each frame.
double launcherSeconds(const UpdateServer& server, int& checkedFiles) {
    fs::path folder = server.work / "cached_res";
    fs::remove_all(folder);
    resetGameConfig();
    gameConfig()["resources"] = server.url();
    gameConfig()["resversion"] = kVersion;
    std::multimap<Steady::time_point, std::function<void()>> timers;
    bool ended = false;
    LauncherHooks hooks;
    hooks.schedule = [&](double s, std::function<void()> call) {
        timers.emplace(Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                           std::chrono::duration<double>(s)),
                       std::move(call));
    };
    hooks.alert = [](const std::string& m, const std::string&, const std::vector<std::string>&,
                     const std::function<void(int)>&) { throw std::runtime_error("alert: " + m); };
    hooks.showStatus = [](const std::string&) {};
    hooks.setProgress = [](double) {};
    hooks.reportEvent = [&](const std::string& code) { ended = ended || code == "10005"; };
    hooks.startGame = [] {};
    hooks.saveResVersion = [](const std::string&) {};
    hooks.keepScreenOn = [] {};
    hooks.openUrl = [](const std::string&) {};
    hooks.exitProcess = [] {};
    hooks.reportError = [](const std::string&) {};
    ResourceUpdaterSettings settings;
    settings.downloadFolder = folder.string();
    auto updater = ResourceUpdater::create(settings, hooks);
    HttpClient& http = Service<HttpClient>::get();

    const auto frame = std::chrono::microseconds(16667);
    auto start = Steady::now();
    updater->check();
    auto frameEnd = start + frame;
    while (!ended) {
        while (!timers.empty() && timers.begin()->first <= Steady::now()) {
            auto call = std::move(timers.begin()->second);
            timers.erase(timers.begin());
            call();
        }
        double left =
            std::max(0.0, std::chrono::duration<double>(frameEnd - Steady::now()).count());
        if (http.pending() > 0) {
            http.pump(left);
        } else {
            updater->pump(left);
        }
        if (Steady::now() >= frameEnd) frameEnd += frame;
        if (secondsSince(start) > 120) throw std::runtime_error("update did not finish");
    }
    double seconds = secondsSince(start);
    checkedFiles = 0;
    for (const auto& [path, md5] : server.digests) {
        if (Md5::ofFile((folder / path.substr(4)).string()) == md5) ++checkedFiles;
    }
    return seconds;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Arguments: the number of files and the total in MB.
void BM_UpdateMainPhaseAgainstCurl(benchmark::State& state) {
    Log::setLevel(LogLevel::Warn);
    UpdateServer server(static_cast<int>(state.range(0)), state.range(1) << 20);
    std::vector<double> launcherRuns, curlRuns, ratios;
    int checked = 0;
    for (auto _ : state) {
        // Taking turns, so neither always meets the other's leftovers (dirty pages, caches).
        double launcher = 0, curl = 0;
        if (ratios.size() % 2 == 0) {
            curl = curlSeconds(server);
            launcher = launcherSeconds(server, checked);
        } else {
            launcher = launcherSeconds(server, checked);
            curl = curlSeconds(server);
        }
        state.SetIterationTime(launcher);
        launcherRuns.push_back(launcher);
        curlRuns.push_back(curl);
        ratios.push_back(launcher / curl);
        if (checked != server.files) state.SkipWithError("a downloaded file fails its digest");
    }
    state.counters["launcher_s"] = median(launcherRuns);
    state.counters["curl_s"] = median(curlRuns);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_median"] = median(ratios);
    state.counters["files_checked"] = checked;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * server.total);
}
BENCHMARK(BM_UpdateMainPhaseAgainstCurl)
    ->ArgNames({"files", "MB"})
    ->Args({100, 50})
    ->Args({400, 50})
    ->Args({1600, 50})
    ->Args({400, 200})
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

// The update as the player waits for it, through the acre executable drawn offscreen: the start
// with `--hosts` of the local server, which offers the files (`acre --hosts URL
// --quit-when-shown`), minus the same start without an update, against curl on the same files.
// The start's end is the first frame that shows the main screen whole. Counters as above
// (game_s: the update's share of the start). The default run times 100 and 400 files of 50 MB;
// ACRE_BENCH_LARGE=1 adds 1,600 files of 50 MB and 400 of 200 MB.
double startSeconds(const std::vector<std::string>& extra) {
    const std::string folder = bench::newDataFolder("acre-update");
    std::vector<std::string> argv = {ACRE_EXE,   "--quit-when-shown", "--frame",
                                     "640x1136", "--data-dir",        folder};
    argv.insert(argv.end(), extra.begin(), extra.end());
    const bench::ChildRun run =
        bench::runChild(argv, {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"},
                        {"start: the main screen was shown"});
    std::error_code ec;
    const bool updated = fs::exists(fs::path(folder) / "cached_res" / "0.0.0.0" / "pack0", ec);
    fs::remove_all(folder, ec);
    if (!run.ok || run.marks[0] == 0) throw std::runtime_error("the game did not start");
    if (!extra.empty() && !updated) throw std::runtime_error("the game did not update");
    return run.marks[0];
}

void BM_UpdateThroughTheGameAgainstCurl(benchmark::State& state) {
    Log::setLevel(LogLevel::Warn);
    UpdateServer server(static_cast<int>(state.range(0)), state.range(1) << 20);
    std::vector<double> gameRuns, curlRuns, ratios;
    for (auto _ : state) {
        double plain = 0, updating = 0, curl = 0;
        try {
            if (ratios.size() % 2 == 0) {
                curl = curlSeconds(server);
                updating = startSeconds({"--hosts", server.url()});
                plain = startSeconds({});
            } else {
                plain = startSeconds({});
                updating = startSeconds({"--hosts", server.url()});
                curl = curlSeconds(server);
            }
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        const double game = updating - plain;
        state.SetIterationTime(game);
        gameRuns.push_back(game);
        curlRuns.push_back(curl);
        ratios.push_back(game / curl);
    }
    state.counters["game_s"] = median(gameRuns);
    state.counters["curl_s"] = median(curlRuns);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_median"] = median(ratios);
}

void registerThroughTheGame() {
    auto* b = benchmark::RegisterBenchmark("BM_UpdateThroughTheGameAgainstCurl",
                                           BM_UpdateThroughTheGameAgainstCurl);
    b->ArgNames({"files", "MB"})->Args({100, 50})->Args({400, 50});
    if (const char* large = std::getenv("ACRE_BENCH_LARGE"); large && std::string(large) == "1")
        b->Args({1600, 50})->Args({400, 200});
    b->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
}
const bool registered = (registerThroughTheGame(), true);

}  // namespace
}  // namespace acre
