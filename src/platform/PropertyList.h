// Property-list files (XML or binary, through libplist) as JSON values: dictionaries become
// objects, arrays arrays, strings, integers, reals and booleans themselves. Dates and data
// have no JSON form and read as null.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace acre {

class PropertyList {
  public:
    // Nothing when the file is missing or is no property list (logged with the path).
    static std::optional<nlohmann::json> readFile(const std::string& path);
    static std::optional<nlohmann::json> parse(const std::string& bytes);
    // The value as an XML property list; null becomes an empty string.
    static std::string toXml(const nlohmann::json& value);
};

}  // namespace acre
