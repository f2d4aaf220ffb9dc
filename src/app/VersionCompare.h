// Comparing dotted version texts ("1.10" is newer than "1.9"), for application and resource
// versions alike.
#pragma once

#include <string>

namespace acre {

// Positive when `versionA` is newer, 0 when equal, negative when `versionB` is newer: the
// difference of the first differing part, else the difference of the part counts (so "1.2.0"
// is newer than "1.2"). A part that is not a decimal whole number reads as 0 (logged).
long long versionCompareHandle(const std::string& versionA, const std::string& versionB);

}  // namespace acre
