/*
 * Wraps one SQLite connection, through which SQL is run directly, prepared, or stepped row by row.
 * Until open() succeeds the handle is null, so running or preparing SQL fails without reaching
 * SQLite. Failures come back as false or an invalid statement; errorMessage() must be read before
 * another call on the connection replaces the reason.
 */
#include "platform/SqlDatabase.h"

#include <sqlite3.h>

namespace acre {

bool SqlDatabase::open(const std::string& path, bool readOnly) {
    close();
    sqlite3* db = nullptr;
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; the message belongs to it,
        // so it is copied before the close.
        openError_ = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 200);
    db_ = db;
    openError_.clear();
    return true;
}

void SqlDatabase::keepLogOnClose() {
    if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

void SqlDatabase::close() {
    // With statements still unfinalised, close_v2 defers the real close until the last is
    // finalised, so an SqlStatement may outlive this object.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqlDatabase::exec(const std::string& sql) {
    return db_ && sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqlStatement SqlDatabase::prepare(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (!db_ || sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return {};
    return SqlStatement(stmt);
}

bool SqlDatabase::forEachRow(const std::string& sql,
                             const std::function<void(const SqlStatement&)>& row) {
    SqlStatement statement = prepare(sql);
    if (!statement.valid()) return false;
    for (;;) {
        switch (statement.step()) {
            case SqlStatement::Step::Row:
                row(statement);
                break;
            case SqlStatement::Step::Done:
                return true;
            case SqlStatement::Step::Error:
                return false;
        }
    }
}

std::string SqlDatabase::errorMessage() const {
    if (!db_) return openError_.empty() ? "database not open" : openError_;
    return sqlite3_errmsg(db_);
}

std::string SqlDatabase::quoted(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        // it's becomes 'it''s'.
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

}  // namespace acre
