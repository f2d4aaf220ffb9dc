// What the fuzz targets share: an input cut into parts, a scratch folder emptied for each input,
// and the way a target reports a broken property.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace acre::fuzz {

// Parts of one input are separated by this line; seeds of several parts carry it.
constexpr std::string_view kPartSeparator = "\n--8<--\n";

// The input cut at the separators into exactly `count` parts: missing ones are empty, the last
// one keeps any further separators.
std::vector<std::string> parts(const uint8_t* data, size_t size, size_t count);

// A folder of this process, emptied on each call and removed when the process ends.
const std::filesystem::path& freshScratch();

// Writes `bytes` as the whole file at `path` (whose folder exists).
void writeFile(const std::filesystem::path& path, std::string_view bytes);

// Prints what broke and aborts, so that libFuzzer keeps the input.
[[noreturn]] void fail(const std::string& what);

}  // namespace acre::fuzz
