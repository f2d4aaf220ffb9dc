#include "platform/SqlitePreferences.h"

#include <cstdio>
#include <filesystem>

#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Service.h"

namespace acre {
namespace fs = std::filesystem;

std::unique_ptr<Preferences> Preferences::makeDefault() {
    return std::make_unique<SqlitePreferences>(SqlitePreferences::defaultPath());
}

std::string SqlitePreferences::defaultPath() {
    return Service<FileSystem>::get().getWritablePath() + "preferences.db";
}

SqlitePreferences::SqlitePreferences(std::string path) : path_(std::move(path)) {
    if (openFile(path_)) return;
    const int code = lastError_ & 0xff;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
        // Another process holds the store: it is not damaged, so it stays as it is.
        Log::error("preferences {} is in use by another process", path_);
        useMemory();
        return;
    }
    recover("cannot be opened or is damaged");
}

SqlitePreferences::~SqlitePreferences() {
    close();
}

void SqlitePreferences::close() {
    for (sqlite3_stmt** stmt : {&select_, &upsert_, &delete_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqlitePreferences::openFile(const std::string& file) {
    close();
    std::error_code ec;
    const bool fresh = !fs::exists(file, ec);
    int rc =
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto check = [&](int code, const char* what) {
        if (code == SQLITE_OK) return true;
        lastError_ = code;
        Log::error("preferences {}: {} failed: {}", file, what,
                   db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
        return false;
    };
    if (!check(rc, "open")) return false;
    sqlite3_busy_timeout(db_, 2000);
    // WAL with NORMAL sync: a commit is atomic and survives a killed process; only a power
    // cut may lose the last commits, and never tears one. The lock is held for the whole run:
    // no file-lock calls per write, and a second game on the same folder cannot interleave
    // its saves with ours. A new file holds nothing a power cut could take: its switch to the
    // log goes without the syncs of a rollback journal (four, most of a new player's wait
    // for the store, measured).
    if (!check(sqlite3_exec(db_,
                            fresh ? "PRAGMA locking_mode=EXCLUSIVE; PRAGMA synchronous=OFF; "
                                    "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                                  : "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; "
                                    "PRAGMA synchronous=NORMAL;",
                            nullptr, nullptr, nullptr),
               "journal setup"))
        return false;
    std::string verdict;
    rc = sqlite3_exec(
        db_, "PRAGMA quick_check;",
        [](void* out, int, char** values, char**) {
            if (static_cast<std::string*>(out)->empty() && values[0])
                *static_cast<std::string*>(out) = values[0];
            return 0;
        },
        &verdict, nullptr);
    if (!check(rc, "integrity check")) return false;
    if (verdict != "ok") {
        Log::error("preferences {}: integrity check says: {}", file, verdict);
        lastError_ = SQLITE_CORRUPT;
        return false;
    }
    rc = sqlite3_exec(db_,
                      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, "
                      "kind INTEGER NOT NULL, value);",
                      nullptr, nullptr, nullptr);
    if (!check(rc, "table setup")) return false;
    // Statements are prepared once: values are always bound, never spliced into SQL.
    return check(sqlite3_prepare_v3(db_, "SELECT kind, value FROM prefs WHERE key = ?1", -1,
                                    SQLITE_PREPARE_PERSISTENT, &select_, nullptr),
                 "prepare") &&
           check(sqlite3_prepare_v3(db_,
                                    "INSERT INTO prefs(key, kind, value) VALUES (?1, ?2, ?3) "
                                    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, "
                                    "value = excluded.value",
                                    -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr),
                 "prepare") &&
           check(sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1,
                                    SQLITE_PREPARE_PERSISTENT, &delete_, nullptr),
                 "prepare");
}

void SqlitePreferences::recover(const char* why) {
    close();
    if (path_ != ":memory:") {
        std::tm tm = localTime(now());
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
        std::string backup = path_ + ".broken-" + stamp;
        std::error_code ec;
        for (int n = 1; fs::exists(backup, ec); ++n)
            backup = path_ + ".broken-" + stamp + "-" + std::to_string(n);
        bool cleared = !fs::exists(path_, ec);
        if (!cleared) {
            fs::rename(path_, backup, ec);
            cleared = !ec;
            if (cleared) {
                // The journal files belong to the broken database; they go with it.
                for (const char* suffix : {"-wal", "-shm"})
                    if (fs::exists(path_ + suffix, ec))
                        fs::rename(path_ + suffix, backup + suffix, ec);
                backupPath_ = backup;
                Log::error("preferences {} {}: kept as {}, starting with empty preferences", path_,
                           why, backup);
            } else {
                Log::error("preferences {} {}, and cannot be moved aside: {}", path_, why,
                           ec.message());
            }
        }
        if (cleared && openFile(path_)) return;
    }
    useMemory();
}

void SqlitePreferences::useMemory() {
    persistent_ = false;
    Log::error("preferences {}: no usable store, values are kept in memory for this run", path_);
    if (!openFile(":memory:")) Log::error("preferences: even an in-memory store failed");
}

bool SqlitePreferences::fail(int rc, const char* what, const std::string& key) {
    Log::error("preferences {}: {} of \"{}\" failed: {}", path_, what, key,
               db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    return false;
}

sqlite3_stmt* SqlitePreferences::readRow(const std::string& key) {
    if (!select_) return nullptr;
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) return select_;
    if (rc != SQLITE_DONE) fail(rc, "read", key);
    sqlite3_reset(select_);
    return nullptr;
}

std::string SqlitePreferences::getString(const std::string& key, const std::string& fallback) {
    sqlite3_stmt* row = readRow(key);
    if (!row) return fallback;
    std::string value = fallback;
    if (sqlite3_column_int(row, 0) == static_cast<int>(Kind::Text)) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
        value.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 1)));
    }
    sqlite3_reset(row);
    return value;
}

std::optional<int64_t> SqlitePreferences::readNumber(const std::string& key, Kind kind) {
    sqlite3_stmt* row = readRow(key);
    if (!row) return std::nullopt;
    std::optional<int64_t> value;
    if (sqlite3_column_int(row, 0) == static_cast<int>(kind)) value = sqlite3_column_int64(row, 1);
    sqlite3_reset(row);
    return value;
}

int64_t SqlitePreferences::getInt(const std::string& key, int64_t fallback) {
    return readNumber(key, Kind::Int).value_or(fallback);
}

bool SqlitePreferences::getBool(const std::string& key, bool fallback) {
    const std::optional<int64_t> value = readNumber(key, Kind::Bool);
    return value ? *value != 0 : fallback;
}

bool SqlitePreferences::has(const std::string& key) {
    sqlite3_stmt* row = readRow(key);
    if (row) sqlite3_reset(row);
    return row != nullptr;
}

bool SqlitePreferences::write(const std::string& key, Kind kind, const std::string* text,
                              int64_t number) {
    if (!upsert_) return fail(SQLITE_MISUSE, "write", key);
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(kind));
    if (text)
        sqlite3_bind_text(upsert_, 3, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
    else
        sqlite3_bind_int64(upsert_, 3, number);
    // A damaged file found here is moved aside at the next start, by the integrity check.
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return (rc == SQLITE_DONE || fail(rc, "write", key)) && fileInPlace();
}

bool SqlitePreferences::fileInPlace() {
    int moved = 0;
    if (path_ == ":memory:" || !persistent_ ||
        sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || !moved)
        return true;
    // The writes went to a file no longer reachable by its name, which a restart would not
    // find. The open handle still reads it: its values are copied to a new file at the path.
    Log::error("preferences {}: the file was removed or moved; making it again", path_);
    std::error_code ec;
    fs::create_directories(fs::path(path_).parent_path(), ec);
    sqlite3_stmt* copy = nullptr;
    int rc = sqlite3_prepare_v2(db_, "VACUUM INTO ?1", -1, &copy, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(copy, 1, path_.data(), static_cast<int>(path_.size()), SQLITE_STATIC);
        rc = sqlite3_step(copy);
    }
    sqlite3_finalize(copy);
    if (rc != SQLITE_DONE && rc != SQLITE_OK) {
        Log::error("preferences {}: cannot be made again: {}", path_, sqlite3_errmsg(db_));
        return false;
    }
    if (openFile(path_)) return true;
    // The copy cannot be used after all: the values stay in memory for the rest of the run.
    useMemory();
    return false;
}

bool SqlitePreferences::setString(const std::string& key, const std::string& value) {
    return write(key, Kind::Text, &value, 0);
}

bool SqlitePreferences::setInt(const std::string& key, int64_t value) {
    return write(key, Kind::Int, nullptr, value);
}

bool SqlitePreferences::setBool(const std::string& key, bool value) {
    return write(key, Kind::Bool, nullptr, value ? 1 : 0);
}

bool SqlitePreferences::remove(const std::string& key) {
    if (!delete_) return fail(SQLITE_MISUSE, "delete", key);
    sqlite3_reset(delete_);
    sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(delete_);
    sqlite3_reset(delete_);
    return (rc == SQLITE_DONE || fail(rc, "delete", key)) && fileInPlace();
}

}  // namespace acre
