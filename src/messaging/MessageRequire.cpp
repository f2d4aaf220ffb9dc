/*
 * Maps message type numbers to functions that turn a JSON record into a message body and back.
 * With a record, a function writes its fields; without one, it reads them. Both branches must
 * handle the fields in the same order, since the body carries no field names.
 */
#include "messaging/MessageRequire.h"

#include <nlohmann/json.hpp>
#include <string>

namespace acre {

namespace {

using nlohmann::json;

// A long travels as a number below 2^53 or as hexadecimal text (see ByteArray::readInt64).
void writeLongField(NMBaseMessage& m, const json& record, const char* key) {
    auto it = record.find(key);
    if (it != record.end() && it->is_string()) {
        m.writeLong(it->get<std::string>());
    } else if (it != record.end() && it->is_number()) {
        // is_number() also accepts fractions, and the conversion cuts them: 12.7 is written as 12.
        m.writeLong(it->get<int64_t>());
    } else {
        m.writeLong(int64_t{0});
    }
}

json readLongField(NMBaseMessage& m) {
    auto v = m.readLong();
    if (const auto* n = std::get_if<int64_t>(&v)) return *n;
    return std::get<std::string>(v);
}

// A missing or non-text field becomes empty text rather than being skipped, so the fields written
// after it keep their place.
std::string textField(const json& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

json heartbeat(NMBaseMessage& m, const json* record) {
    if (record) {
        writeLongField(m, *record, "time");
        return nullptr;
    }
    return {{"time", readLongField(m)}};
}

json chatLine(NMBaseMessage& m, const json* record) {
    if (record) {
        m.writeString(textField(*record, "from"));
        m.writeString(textField(*record, "text"));
        writeLongField(m, *record, "time");
        return nullptr;
    }
    json out;
    out["from"] = m.readString();
    out["text"] = m.readString();
    out["time"] = readLongField(m);
    return out;
}

}  // namespace

std::map<int, MessageRequire::Loader> MessageRequire::registry() {
    return {
        {HEARTBEAT, [] { return Handler(heartbeat); }},
        {CHAT_LINE, [] { return Handler(chatLine); }},
    };
}

}  // namespace acre
