#include "platform/PropertyList.h"

#include <plist/plist.h>
#include <nlohmann/json.hpp>

#include <fmt/format.h>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/Log.h"

namespace acre {
namespace {

nlohmann::json toJson(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_DICT: {
            nlohmann::json object = nlohmann::json::object();
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            for (;;) {
                char* key = nullptr;
                plist_t value = nullptr;
                plist_dict_next_item(node, it, &key, &value);
                if (!key) break;
                object[key] = toJson(value);
                free(key);
            }
            free(it);
            return object;
        }
        case PLIST_ARRAY: {
            nlohmann::json array = nlohmann::json::array();
            for (uint32_t i = 0; i < plist_array_get_size(node); ++i) {
                array.push_back(toJson(plist_array_get_item(node, i)));
            }
            return array;
        }
        case PLIST_STRING: {
            // Read up to the first NUL: the copying getter asserts that a string holds none,
            // which ended the game on such a file, and the length it keeps then counts bytes
            // the XML reader did not copy.
            uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            return text ? std::string(text, strnlen(text, length)) : std::string();
        }
        case PLIST_UINT: {
            uint64_t value = 0;
            plist_get_uint_val(node, &value);
            return value;
        }
        case PLIST_REAL: {
            double value = 0;
            plist_get_real_val(node, &value);
            return value;
        }
        case PLIST_BOOLEAN: {
            uint8_t value = 0;
            plist_get_bool_val(node, &value);
            return value != 0;
        }
        default:
            return nullptr;
    }
}

// True when the dictionaries and arrays of `xml` nest no deeper than `maxDepth`. libplist's
// XML reader, and the conversion above, recurse once per level, so a deeper file is refused
// before it is read. Comments, CDATA, processing instructions and declarations hold no
// elements; a closing tag that does not close the open element refuses the file, so nothing
// can hide a level.
bool nestedWithin(std::string_view xml, size_t maxDepth) {
    std::vector<std::string_view> open;
    size_t containers = 0;
    auto isContainer = [](std::string_view name) { return name == "dict" || name == "array"; };
    size_t at = xml.find('<');
    auto skipPast = [&](std::string_view end) {
        const size_t found = xml.find(end, at);
        at = found == std::string_view::npos ? xml.size() : found + end.size();
    };
    while (at < xml.size()) {
        const std::string_view rest = xml.substr(at);
        if (rest.starts_with("<!--")) {
            skipPast("-->");
        } else if (rest.starts_with("<![CDATA[")) {
            skipPast("]]>");
        } else if (rest.starts_with("<?")) {
            skipPast("?>");
        } else if (rest.starts_with("<!")) {
            skipPast(">");
        } else {
            // The tag ends at the first '>' outside a quoted attribute value.
            size_t end = at + 1;
            for (char quote = 0; end < xml.size() && (quote || xml[end] != '>'); ++end) {
                if (quote ? xml[end] == quote : xml[end] == '"' || xml[end] == '\'') {
                    quote = quote ? '\0' : xml[end];
                }
            }
            if (end >= xml.size()) return true;  // cut short: the reader refuses it
            const bool closing = rest.starts_with("</");
            const size_t nameStart = at + (closing ? 2 : 1);
            const size_t nameEnd = xml.find_first_of(" \t\r\n/>", nameStart);
            const std::string_view name = xml.substr(nameStart, nameEnd - nameStart);
            if (closing) {
                if (open.empty() || open.back() != name) return false;
                open.pop_back();
                if (isContainer(name)) --containers;
            } else if (xml[end - 1] != '/') {
                open.push_back(name);
                // Other elements are the plist around them and the leaves inside.
                if (isContainer(name) && ++containers > maxDepth) return false;
                if (open.size() > maxDepth + 2) return false;
            }
            at = end + 1;
        }
        at = xml.find('<', at);
    }
    return true;
}

plist_t fromJson(const nlohmann::json& value) {
    if (value.is_object()) {
        plist_t dict = plist_new_dict();
        for (const auto& [key, item] : value.items())
            plist_dict_set_item(dict, key.c_str(), fromJson(item));
        return dict;
    }
    if (value.is_array()) {
        plist_t array = plist_new_array();
        for (const auto& item : value) plist_array_append_item(array, fromJson(item));
        return array;
    }
    if (value.is_boolean()) return plist_new_bool(value.get<bool>());
    if (value.is_number_integer()) return plist_new_uint(value.get<uint64_t>());
    if (value.is_number_float()) return plist_new_real(value.get<double>());
    if (value.is_string()) return plist_new_string(value.get<std::string>().c_str());
    return plist_new_string("");
}

}  // namespace

std::optional<nlohmann::json> PropertyList::parse(const std::string& bytes, std::string& why) {
    if (bytes.size() > kMaxBytes) {
        why = fmt::format("is larger than {} bytes", kMaxBytes);
        return std::nullopt;
    }
    if (!nestedWithin(bytes, kMaxDepth)) {
        why = fmt::format("is nested deeper than {} levels", kMaxDepth);
        return std::nullopt;
    }
    plist_t root = nullptr;
    if (!bytes.empty()) plist_from_xml(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    if (!root) {
        why = "is not an XML property list";
        return std::nullopt;
    }
    nlohmann::json value = toJson(root);
    plist_free(root);
    return value;
}

std::optional<nlohmann::json> PropertyList::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::warn("property list {} not found", path);
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string why;
    auto value = parse(bytes.str(), why);
    if (!value) Log::error("property list {} {}", path, why);
    return value;
}

std::string PropertyList::toXml(const nlohmann::json& value) {
    plist_t root = fromJson(value);
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    std::string out(xml ? xml : "", length);
    free(xml);
    plist_free(root);
    return out;
}

}  // namespace acre
