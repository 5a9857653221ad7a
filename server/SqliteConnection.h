// The SQLite engine of the server's store: one file, write-ahead log, writers serialised by
// BEGIN IMMEDIATE. Owned by the store's connection pool.
#pragma once

#include <map>
#include <string>

#include "server/SqlConnection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vt::server {

class SqliteConnection : public SqlConnection {
 public:
  explicit SqliteConnection(const std::string& file);
  ~SqliteConnection() override;

  SqlResult Run(std::string_view sql, const std::vector<SqlValue>& values = {}) override;
  void Begin() override { Run("BEGIN IMMEDIATE"); }
  void LockSchema() override {}
  std::string_view IdColumn() const override { return "INTEGER PRIMARY KEY"; }
  bool OneWriterAtATime() const override { return true; }
  std::string_view ForUpdate() const override { return ""; }
  bool IntegrityOk() override;

 private:
  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

}  // namespace vt::server
