// An SQLite database file, closed when the object goes away. Statements that carry values
// from outside are prepared and bound (SqlStatement); exec() is for fixed statements.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/SqlStatement.h"

struct sqlite3;

namespace acre {

class SqlDatabase {
  public:
    SqlDatabase() = default;
    ~SqlDatabase() { close(); }
    SqlDatabase(const SqlDatabase&) = delete;
    SqlDatabase& operator=(const SqlDatabase&) = delete;

    // Opens or creates the file (only opens it with `readOnly`). False (with errorMessage())
    // when that fails. Another connection's lock is waited for up to a fifth of a second.
    bool open(const std::string& path, bool readOnly = false);
    void close();
    bool isOpen() const { return db_ != nullptr; }

    // In write-ahead-log mode: leaves the log to the next opener instead of folding it into
    // the file at close, which syncs both. For a database whose commits need no sync.
    void keepLogOnClose();

    // Runs one or more fixed statements. False on the first failure.
    bool exec(const std::string& sql);
    // An invalid statement when preparing fails; see errorMessage().
    SqlStatement prepare(const std::string& sql);
    // Steps `sql` and calls `row` for each result row. False when preparing or a step failed.
    bool forEachRow(const std::string& sql, const std::function<void(const SqlStatement&)>& row);

    // The message of the last failure of this database.
    std::string errorMessage() const;

    // `text` as an SQL string literal, quotes doubled: only for statements such as PRAGMA that
    // take no parameters.
    static std::string quoted(std::string_view text);

  private:
    sqlite3* db_ = nullptr;
    std::string openError_;
};

}  // namespace acre
