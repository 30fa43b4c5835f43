#pragma once

// One prepared SQLite statement, finalized when it goes out of scope. Values only ever reach
// SQL through the bind functions.

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace zel {
namespace jobs {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // False when the text did not compile; the database's message says why.
    bool IsPrepared() const;

    // Parameters count from 1.
    void Bind(int index, const std::string& text);
    void Bind(int index, int64_t value);

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();
    // Steps to the end; true when the statement completed.
    bool Execute();

    // Columns count from 0; a NULL text reads as empty.
    std::string Text(int column) const;
    int64_t Integer(int column) const;

private:
    sqlite3_stmt* m_statement = nullptr;
};

}  // namespace jobs
}  // namespace zel
