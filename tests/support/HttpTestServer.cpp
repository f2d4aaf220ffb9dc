/*
 * Runs a Python script as a child process and talks to it through files in a private temporary
 * folder. The script gets the paths of a port file and a request log; the constructor waits for
 * the port to appear, and requests() reads the log anew on each call. The destructor stops the
 * child before it removes the folder.
 */
#include "support/HttpTestServer.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace acre::test {

HttpTestServer::HttpTestServer(const std::filesystem::path& root, bool tls) : tls_(tls) {
    // mkdtemp replaces the X characters in place, so it needs a writable buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "acre-http-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    work_ = pattern;
    // The source folder comes from the build, not __FILE__, which a compiler cache may
    // rewrite to a path relative to the build folder.
    std::string script = std::string(ACRE_TEST_SUPPORT_DIR) + "/http_server.py";
    std::string rootArg = root.string();
    std::string portFile = (work_ / "port").string();
    std::string log = (work_ / "requests.log").string();
    std::vector<std::string> args = {"python3",     script,   "--root", rootArg,
                                     "--port-file", portFile, "--log",  log};
    if (tls) {
        std::string cert = (work_ / "cert.pem").string();
        std::string key = (work_ / "key.pem").string();
        // -nodes leaves the key without a passphrase, so nothing prompts for one.
        std::string make =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " + key +
            " -out " + cert + " >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) throw std::runtime_error("cannot make a certificate");
        args.insert(args.end(), {"--tls-cert", cert, "--tls-key", key});
    }
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, which must not change from here until the
    // spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "python3", nullptr, nullptr, argv.data(), environ) != 0) {
        throw std::runtime_error("cannot start python3");
    }
    // Up to 200 tries 50 ms apart, about 10 seconds. Resetting the port after a failed read keeps
    // the loop going.
    for (int i = 0; i < 200 && port_ == 0; ++i) {
        std::ifstream in(portFile);
        if (!(in >> port_)) {
            port_ = 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    if (port_ == 0) {
        // The destructor does not run when a constructor throws, so the child is killed and reaped
        // here.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        throw std::runtime_error("test HTTP server did not start");
    }
}

HttpTestServer::~HttpTestServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // Allows about 2 seconds for a normal exit. Setting pid_ to -1 marks the child as reaped,
        // so the SIGKILL below is skipped.
        for (int i = 0; i < 100; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
    }
    // The error code overload does not throw on a file system error, which matters in a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(work_, ec);
}

std::string HttpTestServer::url() const {
    return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
}

std::vector<std::string> HttpTestServer::requests() const {
    std::vector<std::string> lines;
    // If there is no log file, the result is empty.
    std::ifstream in(work_ / "requests.log");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void HttpTestServer::clearRequests() const {
    std::error_code ec;
    std::filesystem::remove(work_ / "requests.log", ec);
}

}  // namespace acre::test
