/*
 * Helpers for fuzz targets: they cut an input into parts, keep one scratch folder per process and
 * turn a broken property into an abort.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace acre::fuzz {

// Stops one part short of `count`, so the last takes the whole rest: with count 2, a, b and c
// between separators give "a" and "b", separator, "c". The resize adds empty parts when separators
// run out.
std::vector<std::string> parts(const uint8_t* data, size_t size, size_t count) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> out;
    while (out.size() + 1 < count) {
        size_t at = rest.find(kPartSeparator);
        if (at == std::string_view::npos) break;
        out.emplace_back(rest.substr(0, at));
        rest.remove_prefix(at + kPartSeparator.size());
    }
    out.emplace_back(rest);
    out.resize(count);
    return out;
}

namespace {

// The process id keeps fuzzers running side by side out of each other's folder.
const std::filesystem::path& scratch() {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("acre-fuzz-" + std::to_string(::getpid()));
    return dir;
}

}  // namespace

const std::filesystem::path& freshScratch() {
    const std::filesystem::path& dir = scratch();
    // Registered after the path exists, so it runs before the path is destroyed.
    static const int removedAtExit = std::atexit([] { std::filesystem::remove_all(scratch()); });
    (void)removedAtExit;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The stream is closed on return, so the caller can read the file at once.
void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void fail(const std::string& what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what.c_str());
    std::abort();
}

}  // namespace acre::fuzz
