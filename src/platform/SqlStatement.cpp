/*
 * Owns one prepared statement and passes binding, stepping and column reads on to SQLite. Values
 * are bound before the first step(), columns are read after a step() that gave Row, and reset()
 * must come before binding again.
 */
#include "platform/SqlStatement.h"

#include <sqlite3.h>

#include <utility>

namespace acre {

SqlStatement::SqlStatement(SqlStatement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)) {}

SqlStatement& SqlStatement::operator=(SqlStatement&& other) noexcept {
    if (this != &other) {
        finalize();
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

bool SqlStatement::bind(int index, int64_t value) {
    return stmt_ && sqlite3_bind_int64(stmt_, index, value) == SQLITE_OK;
}

bool SqlStatement::bind(int index, double value) {
    return stmt_ && sqlite3_bind_double(stmt_, index, value) == SQLITE_OK;
}

bool SqlStatement::bind(int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may go before step().
    return stmt_ && sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()),
                                      SQLITE_TRANSIENT) == SQLITE_OK;
}

SqlStatement::Step SqlStatement::step() {
    if (!stmt_) return Step::Error;
    int rc = sqlite3_step(stmt_);
    return rc == SQLITE_ROW ? Step::Row : rc == SQLITE_DONE ? Step::Done : Step::Error;
}

// Also false when the last step() failed, though the statement is reset all the same.
bool SqlStatement::reset() {
    return stmt_ && sqlite3_reset(stmt_) == SQLITE_OK;
}

void SqlStatement::finalize() {
    if (stmt_) sqlite3_finalize(stmt_);
    stmt_ = nullptr;
}

int SqlStatement::columnCount() const {
    return stmt_ ? sqlite3_column_count(stmt_) : 0;
}

int64_t SqlStatement::columnInt(int column) const {
    return stmt_ ? sqlite3_column_int64(stmt_, column) : 0;
}

double SqlStatement::columnDouble(int column) const {
    return stmt_ ? sqlite3_column_double(stmt_, column) : 0.0;
}

std::string SqlStatement::columnText(int column) const {
    if (!stmt_) return {};
    // The text is fetched before its byte count, since conversion to UTF-8 can change the length;
    // NULL gives an empty string.
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string();
}

}  // namespace acre
