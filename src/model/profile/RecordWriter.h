// The stored text of the player record, written straight into a caller's buffer: the record
// is saved on every change, and building a fresh string through the general JSON printer
// (with the empty maps swapped to "{}" and back) was most of a save's cost beside the store.
//
// The text is the record's JSON form: object keys in the record's order, integer-keyed maps
// as arrays and an empty one as "{}", numbers in their shortest form that reads back the
// same (a whole float keeps a ".0"), text as UTF-8 with only the escapes JSON needs
// (invalid UTF-8 replaced by U+FFFD), a non-finite number as null.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace acre {

// Replaces the contents of `out` with the stored text of `record` (capacity is kept, so a
// buffer reused from save to save stops allocating).
void writeRecord(const nlohmann::json& record, std::string& out);
// The same for one field of the record: its part of the record's text, "key":value, without
// the comma between fields.
void writeRecordField(std::string_view key, const nlohmann::json& value, std::string& out);
// The same for a value inside a field that holds no integer-keyed map (a warehouse item).
void writeRecordValue(const nlohmann::json& value, std::string& out);

}  // namespace acre
