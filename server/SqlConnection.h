// One connection to the server's database: the narrow interface that the SQLite and PostgreSQL
// engines implement. Every value is bound as a statement parameter. Owned by the store's pool.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vt::server {

using SqlValue = std::variant<int64_t, std::string>;

struct SqlResult {
  std::vector<std::vector<std::string>> rows;  // every column as text; NULL reads as ""
  int64_t changed = 0;                         // rows written by an INSERT, UPDATE or DELETE
};

class SqlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SqlConnection {
 public:
  virtual ~SqlConnection() = default;

  // Runs one statement; values bind to $1, $2 ... in order. Throws SqlError.
  virtual SqlResult Run(std::string_view sql, const std::vector<SqlValue>& values = {}) = 0;
  // Starts a write transaction; the engine makes concurrent writers wait for it.
  virtual void Begin() = 0;
  // Inside a transaction: holds off every other process's schema set-up until it ends.
  virtual void LockSchema() = 0;
  // The column type of an automatic integer key.
  virtual std::string_view IdColumn() const = 0;
  // True when the engine lets one write transaction run at a time: the store then queues its
  // writers itself rather than have them poll the engine's lock.
  virtual bool OneWriterAtATime() const = 0;
  // Appended to a SELECT that a transaction then writes back.
  virtual std::string_view ForUpdate() const = 0;
  // The engine's own consistency check of the stored data.
  virtual bool IntegrityOk() = 0;
};

// A transaction that rolls back unless committed.
class SqlTransaction {
 public:
  explicit SqlTransaction(SqlConnection& db) : db_(db) { db_.Begin(); }
  ~SqlTransaction() {
    if (open_) try {
        db_.Run("ROLLBACK");
      } catch (const SqlError&) {
      }
  }
  SqlTransaction(const SqlTransaction&) = delete;
  SqlTransaction& operator=(const SqlTransaction&) = delete;
  void Commit() {
    db_.Run("COMMIT");
    open_ = false;
  }

 private:
  SqlConnection& db_;
  bool open_ = true;
};

// Opens a connection for "sqlite:FILE" or "postgresql://..." (also "postgres://..."); throws SqlError
// for another scheme or a database that cannot be opened.
std::unique_ptr<SqlConnection> OpenSqlConnection(const std::string& address);

}  // namespace vt::server
