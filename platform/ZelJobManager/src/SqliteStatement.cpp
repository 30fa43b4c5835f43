/*
 * Carries one SQLite statement from compiling through binding and stepping to finalizing. A
 * statement that did not compile is held as a null pointer, which Step answers with SQLITE_MISUSE,
 * so Execute returns false for it.
 */
#include "SqliteStatement.h"

namespace zel {
namespace jobs {

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_statement);
}

bool SqliteStatement::IsPrepared() const {
    return m_statement != nullptr;
}

void SqliteStatement::Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so `text` may be gone before Step runs.
    sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

void SqliteStatement::Bind(int index, int64_t value) {
    sqlite3_bind_int64(m_statement, index, value);
}

int SqliteStatement::Step() {
    return m_statement == nullptr ? SQLITE_MISUSE : sqlite3_step(m_statement);
}

bool SqliteStatement::Execute() {
    int result = Step();
    // Rows are skipped unread; an error code also ends the loop and gives false.
    while (result == SQLITE_ROW) {
        result = Step();
    }
    return result == SQLITE_DONE;
}

std::string SqliteStatement::Text(int column) const {
    const unsigned char* text = sqlite3_column_text(m_statement, column);
    if (text == nullptr) {
        return {};
    }
    // The length is asked for after sqlite3_column_text, so it counts the converted UTF-8 bytes.
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(m_statement, column)));
}

int64_t SqliteStatement::Integer(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

}  // namespace jobs
}  // namespace zel
