// XML property-list files (through libplist) as JSON values: dictionaries become objects,
// arrays arrays, strings, integers, reals and booleans themselves. Dates and data have no JSON
// form and read as null. A file may come from a download, so it is read within a size and a
// nesting limit; binary property lists, whose reader recurses without a bound, are not read.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace acre {

class PropertyList {
  public:
    static constexpr std::size_t kMaxBytes = std::size_t(16) << 20;
    // Dictionaries and arrays inside each other, the outermost counting 1.
    static constexpr std::size_t kMaxDepth = 64;

    // Nothing when the file is missing or is no property list within the limits (logged with
    // the path).
    static std::optional<nlohmann::json> readFile(const std::string& path);
    // Nothing, with `why` saying what is wrong, for bytes that are not such a list.
    static std::optional<nlohmann::json> parse(const std::string& bytes, std::string& why);
    // The value as an XML property list; null becomes an empty string.
    static std::string toXml(const nlohmann::json& value);
};

}  // namespace acre
