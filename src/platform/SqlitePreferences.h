// Preferences kept in an SQLite database (WAL journal, held exclusively while open). Every
// write is a single statement in its own transaction. A database that cannot be opened or fails its
// integrity check is moved aside as "<file>.broken-<time>" (never deleted), reported in the log,
// and replaced by an empty one; when even that fails, or another process holds the store locked,
// the values live in memory for this run only. A file removed or moved while the game holds it
// (its folder deleted mid-play) is made again at its path, with every value, at the next write.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Preferences.h"

namespace acre {

class SqlitePreferences final : public Preferences {
  public:
    // `path` ":memory:" keeps the values in memory (tests).
    explicit SqlitePreferences(std::string path);
    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    // The default store: "preferences.db" in the writable folder.
    static std::string defaultPath();

    std::string getString(const std::string& key, const std::string& fallback = "") override;
    int64_t getInt(const std::string& key, int64_t fallback = 0) override;
    bool getBool(const std::string& key, bool fallback = false) override;
    bool has(const std::string& key) override;
    bool setString(const std::string& key, const std::string& value) override;
    bool setInt(const std::string& key, int64_t value) override;
    bool setBool(const std::string& key, bool value) override;
    bool remove(const std::string& key) override;

    // Where the last broken store was moved; empty when none was found.
    const std::string& backupPath() const { return backupPath_; }
    // False when the values are held in memory only because no file could be used.
    bool persistent() const override { return persistent_; }

  private:
    enum class Kind { Text = 0, Int = 1, Bool = 2 };
    bool openFile(const std::string& file);
    void close();
    void recover(const char* why);
    void useMemory();
    sqlite3_stmt* readRow(const std::string& key);
    // The number stored under `key` when it was written as `kind`.
    std::optional<int64_t> readNumber(const std::string& key, Kind kind);
    bool write(const std::string& key, Kind kind, const std::string* text, int64_t number);
    bool fail(int rc, const char* what, const std::string& key);
    // True when the file the store holds is still the one at its path, or was made there
    // again from it (every value copied); false (logged) when it could not be.
    bool fileInPlace();

    std::string path_;
    std::string backupPath_;
    bool persistent_ = true;
    int lastError_ = SQLITE_OK;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
};

}  // namespace acre
