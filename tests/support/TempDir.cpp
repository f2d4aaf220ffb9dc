/*
 * Makes a uniquely named directory under the system's temporary path and removes it, contents and
 * all, on destruction.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <stdexcept>

namespace acre::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "acre-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern has to be a writable string.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error_code a failed removal cannot throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace acre::test
