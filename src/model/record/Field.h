// A field of the player record held typed, beside the JSON it is stored as and its stored
// text ("key":value). The JSON keeps what this version does not read (members a later version
// added, the number form each number was loaded in), so that a record read and written back
// is the very text it was. A change writes the members it changes into that JSON and makes
// the text again at once, so the text is never out of date and a save only joins texts.
//
// The typed value is read from the JSON, at load and after every change: the rules read the
// struct, and only the record's sections, which know the stored names, change the JSON.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "model/profile/RecordWriter.h"

namespace acre {

// The typed form of a stored value as sanitize leaves it: T::read(stored) for a struct, and
// for a scalar the value with the fallbacks of ProfileGame::readInt and readNumber ("" for a
// text that is none).
template <class T>
T readStored(const nlohmann::json& stored) {
    return T::read(stored);
}
template <>
int64_t readStored<int64_t>(const nlohmann::json& stored);
template <>
double readStored<double>(const nlohmann::json& stored);
template <>
std::string readStored<std::string>(const nlohmann::json& stored);

// The fresh value of a field of the record, what a new player's record holds; null for a
// field without one (the host profile's texts).
const nlohmann::json& freshFieldValue(std::string_view key);

template <class T>
class Field {
  public:
    explicit Field(const char* key) : key_(key) {}

    const char* key() const { return key_; }
    bool present() const { return present_; }
    // The value; an absent field is first given its fresh value (and is then stored). The
    // reference holds until the field changes or the record is replaced.
    const T& get() {
        if (!present_) set(freshFieldValue(key_));
        return typed_;
    }
    // The value of a present field; nullptr, and nothing added, when absent.
    const T* find() const { return present_ ? &typed_ : nullptr; }
    // "key":value, for a present field.
    const std::string& text() const { return text_; }
    const nlohmann::json& stored() const { return stored_; }

    // Replaces the stored value.
    void set(nlohmann::json value) {
        stored_ = std::move(value);
        present_ = true;
        reread();
    }
    // Changes the stored JSON in place (`change(json&)`), an absent field first given its
    // fresh value.
    template <class Change>
    void change(Change&& change) {
        get();
        change(stored_);
        reread();
    }
    // From the sanitized record: present when it holds the key (taken out of it).
    void load(nlohmann::json& record) {
        auto it = record.find(key_);
        if (it == record.end()) {
            present_ = false;
            stored_ = nullptr;
            typed_ = T{};
            text_.clear();
            return;
        }
        set(std::move(*it));
        record.erase(it);
    }

  private:
    void reread() {
        typed_ = readStored<T>(stored_);
        writeRecordField(key_, stored_, text_);
    }

    const char* key_;
    bool present_ = false;
    nlohmann::json stored_;
    T typed_{};
    std::string text_;
};

}  // namespace acre
