#include "platform/PropertyList.h"

#include <plist/plist.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>
#include <sstream>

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

std::optional<nlohmann::json> PropertyList::parse(const std::string& bytes) {
    plist_t root = nullptr;
    if (!bytes.empty()) plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    if (!root) return std::nullopt;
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
    auto value = parse(bytes.str());
    if (!value) Log::error("{} is not a property list", path);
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
