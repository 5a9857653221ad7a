/*
 * Runs statements on one SQLite file and keeps each prepared statement for reuse under its
 * original text. Run looks the statement up or prepares it, clears what the last use left, binds
 * the new values and steps through the rows. The destructor finalizes the kept statements before
 * it closes the file, since sqlite3_close refuses while any remain.
 */
#include "server/SqliteConnection.h"

#include <sqlite3.h>

namespace vt::server {

SqliteConnection::SqliteConnection(const std::string& file) {
  // NOMUTEX leaves out SQLite's own locking, so two threads must not use one connection at the
  // same time.
  int rc = sqlite3_open_v2(file.c_str(), &db_,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqlError("sqlite: cannot open " + file + ": " + message);
  }
  sqlite3_busy_timeout(db_, 10000);
  Run("PRAGMA journal_mode=WAL");
  Run("PRAGMA synchronous=NORMAL");
}

SqliteConnection::~SqliteConnection() {
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

SqlResult SqliteConnection::Run(std::string_view sql, const std::vector<SqlValue>& values) {
  auto it = statements_.find(sql);
  if (it == statements_.end()) {
    // The shared statements number their values $1 ...; SQLite's own form is ?1 ...
    std::string text(sql);
    // This replaces each dollar sign in the text, so a literal inside a statement must not contain
    // one.
    for (char& c : text)
      if (c == '$') c = '?';
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, text.c_str(), static_cast<int>(text.size()), &stmt, nullptr) != SQLITE_OK)
      throw SqlError(std::string("sqlite: ") + sqlite3_errmsg(db_));
    it = statements_.emplace(std::string(sql), stmt).first;
  }
  sqlite3_stmt* stmt = it->second;
  sqlite3_reset(stmt);
  // A value left out of this call then reads as NULL instead of keeping the last call's.
  sqlite3_clear_bindings(stmt);
  for (size_t i = 0; i < values.size(); ++i) {
    int index = static_cast<int>(i + 1);
    if (auto* n = std::get_if<int64_t>(&values[i]))
      sqlite3_bind_int64(stmt, index, *n);
    else {
      const auto& s = std::get<std::string>(values[i]);
      sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
  }
  SqlResult result;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    int columns = sqlite3_column_count(stmt);
    auto& row = result.rows.emplace_back();
    row.reserve(columns);
    for (int c = 0; c < columns; ++c) {
      auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
      row.emplace_back(text ? std::string(text, sqlite3_column_bytes(stmt, c)) : std::string());
    }
  }
  if (rc != SQLITE_DONE) {
    // Read before the reset, which may change the connection's last error.
    std::string message = sqlite3_errmsg(db_);
    sqlite3_reset(stmt);
    throw SqlError("sqlite: " + message);
  }
  // SQLite keeps the count of the latest INSERT, UPDATE or DELETE, so changed has meaning only
  // after one of these.
  result.changed = sqlite3_changes(db_);
  sqlite3_reset(stmt);
  return result;
}

bool SqliteConnection::IntegrityOk() {
  auto result = Run("PRAGMA integrity_check");
  return result.rows.size() == 1 && result.rows[0].size() == 1 && result.rows[0][0] == "ok";
}

}  // namespace vt::server
