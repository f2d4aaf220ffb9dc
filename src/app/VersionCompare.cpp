/*
 * Splits each version at its dots into numbers and compares the two lists from the left, by value.
 */
#include "app/VersionCompare.h"

#include <charconv>
#include <vector>

#include "platform/Log.h"

namespace acre {
namespace {

// Never returns an empty list: "" gives {0}, and "1." gives {1, 0}.
std::vector<long long> partsOf(const std::string& version) {
    std::vector<long long> parts;
    size_t begin = 0;
    for (;;) {
        size_t end = version.find('.', begin);
        std::string_view part(version.data() + begin,
                              (end == std::string::npos ? version.size() : end) - begin);
        long long value = 0;
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops at the first non-digit without an error, so only the ptr test catches
        // "3b"; ec catches an empty or overflowing part.
        if (ec != std::errc() || ptr != part.data() + part.size() || value < 0) {
            Log::warn("version {}: part \"{}\" is not a whole number, read as 0", version, part);
            value = 0;
        }
        parts.push_back(value);
        if (end == std::string::npos) return parts;
        begin = end + 1;
    }
}

}  // namespace

long long versionCompareHandle(const std::string& versionA, const std::string& versionB) {
    std::vector<long long> a = partsOf(versionA);
    std::vector<long long> b = partsOf(versionB);
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        // Parts are never negative, so this difference cannot overflow.
        if (a[i] != b[i]) return a[i] - b[i];
    }
    // Cast first: unsigned sizes would wrap for 2 - 3.
    return static_cast<long long>(a.size()) - static_cast<long long>(b.size());
}

}  // namespace acre
