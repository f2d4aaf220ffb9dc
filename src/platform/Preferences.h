// Key-value preferences: text, integer and boolean values with defaults, and delete. The
// player record, the sound switch and the downloaded resource version live here. Reached
// through Service<Preferences>; the default is the SQLite store in the writable folder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace acre {

class Preferences {
  public:
    virtual ~Preferences() = default;

    // The stored value, or `fallback` when the key is absent or holds another kind of value.
    virtual std::string getString(const std::string& key, const std::string& fallback = "") = 0;
    virtual int64_t getInt(const std::string& key, int64_t fallback = 0) = 0;
    virtual bool getBool(const std::string& key, bool fallback = false) = 0;
    virtual bool has(const std::string& key) = 0;

    // Each write is one transaction: after a crash the key holds the old or the new value.
    // False (logged) when the value could not be stored.
    virtual bool setString(const std::string& key, const std::string& value) = 0;
    virtual bool setInt(const std::string& key, int64_t value) = 0;
    virtual bool setBool(const std::string& key, bool value) = 0;
    virtual bool remove(const std::string& key) = 0;
    // False when the values last only as long as the run (no file could be used).
    virtual bool persistent() const { return true; }

    static std::unique_ptr<Preferences> makeDefault();
};

}  // namespace acre
