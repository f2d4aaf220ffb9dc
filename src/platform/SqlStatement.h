// One prepared SQLite statement, finalised when it goes away. Values from outside always go
// in through bind(), never into the statement's text.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3_stmt;

namespace acre {

class SqlStatement {
  public:
    enum class Step { Row, Done, Error };

    SqlStatement() = default;
    explicit SqlStatement(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~SqlStatement() { finalize(); }
    SqlStatement(SqlStatement&& other) noexcept;
    SqlStatement& operator=(SqlStatement&& other) noexcept;
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // False when preparing failed or the statement was finalised.
    bool valid() const { return stmt_ != nullptr; }

    // Parameters count from 1, as in SQL. False when the index or the statement is bad.
    bool bind(int index, int64_t value);
    bool bind(int index, double value);
    bool bind(int index, const std::string& value);

    Step step();
    // Ready to step again with the same statement; bindings are kept.
    bool reset();
    void finalize();

    // Columns of the current row count from 0.
    int columnCount() const;
    int64_t columnInt(int column) const;
    double columnDouble(int column) const;
    std::string columnText(int column) const;

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace acre
