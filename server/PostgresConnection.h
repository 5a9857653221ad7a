// The PostgreSQL engine of the server's store, for several server processes sharing one database:
// writers take row locks, schema set-up an advisory lock. Owned by the store's connection pool.
#pragma once

#include <string>

#include "server/SqlConnection.h"

typedef struct pg_conn PGconn;

namespace vt::server {

class PostgresConnection : public SqlConnection {
 public:
  explicit PostgresConnection(const std::string& address);
  ~PostgresConnection() override;

  SqlResult Run(std::string_view sql, const std::vector<SqlValue>& values = {}) override;
  void Begin() override { Run("BEGIN"); }
  void LockSchema() override;
  std::string_view IdColumn() const override { return "BIGSERIAL PRIMARY KEY"; }
  bool OneWriterAtATime() const override { return false; }
  std::string_view ForUpdate() const override { return " FOR UPDATE"; }
  bool IntegrityOk() override;

 private:
  PGconn* db_ = nullptr;
};

}  // namespace vt::server
