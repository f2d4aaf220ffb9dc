/*
 * Resolves resource names to paths on disk and reads and writes whole files with POSIX calls and
 * std::filesystem. The writable folder is taken from the environment or the caller, kept with a
 * trailing slash, and created when its path is first asked for. Reads go through the search paths,
 * while writes take their path as given and replace the target by renaming a finished temporary
 * file over it. Failures are logged and come back as false, nullopt or an empty path.
 */
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Log.h"

namespace acre {
namespace fs = std::filesystem;

namespace {

// A variable that is set but empty counts as unset, so the next choice is tried.
std::string defaultWritablePath() {
    if (const char* dir = std::getenv("ACRE_DATA_DIR"); dir && *dir) return dir;
    // A relative XDG_DATA_HOME is passed over, so the data folder does not move with the working
    // folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/acre";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/acre";
    // No home at all (a bare service account): keep the data beside the working folder.
    return ".acre";
}

// write() may take only part of the data: if it takes 4096 of 10000 bytes, the next round starts
// at offset 4096 with 5904 left. A call interrupted by a signal is repeated.
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

FileSystem::FileSystem() : FileSystem(defaultWritablePath()) {}

FileSystem::FileSystem(std::string writablePath)
    : writablePath_(withSlash(std::move(writablePath))) {}

std::unique_ptr<FileSystem> FileSystem::makeDefault() {
    return std::make_unique<FileSystem>();
}

std::string FileSystem::withSlash(std::string path) {
    // Built anew rather than assigned: GCC 12 reads an assignment of "." here as an
    // overlapping copy (-Wrestrict), a false alarm.
    if (path.empty()) return "./";
    if (path.back() != '/') path.push_back('/');
    return path;
}

std::string FileSystem::getWritablePath() {
    // The flag stays false after a failure, so the next call tries again; the path is returned
    // either way.
    if (!writableReady_) {
        writableReady_ = createDirectory(writablePath_);
        if (!writableReady_) Log::error("writable folder {} cannot be created", writablePath_);
    }
    return writablePath_;
}

void FileSystem::setWritablePath(std::string path) {
    writablePath_ = withSlash(std::move(path));
    // The new folder has not been created yet, so the next getWritablePath() must do it.
    writableReady_ = false;
}

void FileSystem::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_ = std::move(paths);
}

void FileSystem::addSearchPath(const std::string& path, bool front) {
    if (front)
        searchPaths_.insert(searchPaths_.begin(), path);
    else
        searchPaths_.push_back(path);
}

std::string FileSystem::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    std::error_code ec;
    if (name.front() == '/') return fs::exists(name, ec) ? name : std::string();
    for (const auto& dir : searchPaths_) {
        // Both "res" and "res/" give "res/a.png"; an empty search path stands for the working
        // folder.
        std::string candidate = dir.empty() ? name : withSlash(dir) + name;
        if (fs::exists(candidate, ec)) return candidate;
    }
    return fs::exists(name, ec) ? name : std::string();
}

bool FileSystem::isFileExist(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    std::error_code ec;
    // Only the first hit is tested: a folder of that name in an earlier search path gives false
    // even if a later one holds a file.
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool FileSystem::isDirectoryExist(const std::string& path) const {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool FileSystem::createDirectory(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (fs::is_directory(path)) return true;
    Log::error("folder {} cannot be created: {}", path, ec ? ec.message() : "not a folder");
    return false;
}

std::optional<std::string> FileSystem::getContents(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) {
        Log::warn("file {} not found in the search paths", name);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    if (!in.good() && !in.eof()) {
        Log::error("file {} cannot be read", path);
        return std::nullopt;
    }
    return std::move(out).str();
}

bool FileSystem::writeFileAtomic(const std::string& path, const std::string& data) {
    fs::path target(path);
    if (target.has_parent_path() && !createDirectory(target.parent_path().string())) return false;
    // The temporary file shares the target's folder because rename() cannot cross file systems;
    // the process id keeps two processes off each other's file.
    std::string temp = path + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::error("file {} cannot be written: {}", temp, std::strerror(errno));
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    // Saved here because close() may overwrite errno.
    const int err = errno;
    // close() stands first so that the descriptor is released even when writing failed.
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        Log::error("file {} cannot be written: {}", path, std::strerror(ok ? errno : err));
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    // By now the file is already replaced, so failing to open the folder does not change the
    // result.
    if (int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace acre
