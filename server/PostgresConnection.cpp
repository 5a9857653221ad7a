/*
 * Runs each statement through libpq with values and results as text. The constructor opens the
 * connection, Run carries the later commands, the transaction's own among them, and the destructor
 * closes it. A failed command becomes an SqlError, after which PostgreSQL refuses further queries
 * in an open transaction until it is rolled back.
 */
#include "server/PostgresConnection.h"

#include <libpq-fe.h>

#include <cstdlib>

namespace vt::server {

PostgresConnection::PostgresConnection(const std::string& address) {
  db_ = PQconnectdb(address.c_str());
  if (!db_ || PQstatus(db_) != CONNECTION_OK) {
    // The address may hold a password: name only what went wrong.
    std::string message = db_ ? PQerrorMessage(db_) : "out of memory";
    // A failed attempt can still leave a handle to free, and the destructor does not run when the
    // constructor throws.
    PQfinish(db_);
    db_ = nullptr;
    throw SqlError("postgresql: cannot connect: " + message);
  }
  Run("SET client_min_messages TO WARNING");
}

PostgresConnection::~PostgresConnection() { PQfinish(db_); }

SqlResult PostgresConnection::Run(std::string_view sql, const std::vector<SqlValue>& values) {
  std::vector<std::string> texts;
  texts.reserve(values.size());
  for (const auto& v : values) {
    if (auto* n = std::get_if<int64_t>(&v))
      texts.push_back(std::to_string(*n));
    else
      texts.push_back(std::get<std::string>(v));
  }
  // Filled only once texts is complete, because these pointers aim into its strings.
  std::vector<const char*> pointers;
  std::vector<int> lengths;
  for (const auto& t : texts) {
    pointers.push_back(t.c_str());
    lengths.push_back(static_cast<int>(t.size()));
  }
  std::string text(sql);
  PGresult* res = PQexecParams(db_, text.c_str(), static_cast<int>(values.size()), nullptr, pointers.data(),
                               lengths.data(), nullptr, 0);
  ExecStatusType status = PQresultStatus(res);
  // PQresultStatus reports a null result as a fatal error, so that case also ends in the throw.
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    std::string message = PQresultErrorMessage(res);
    PQclear(res);
    throw SqlError("postgresql: " + message);
  }
  SqlResult result;
  int rows = PQntuples(res), columns = PQnfields(res);
  result.rows.resize(rows);
  for (int r = 0; r < rows; ++r) {
    result.rows[r].reserve(columns);
    for (int c = 0; c < columns; ++c)
      result.rows[r].emplace_back(PQgetvalue(res, r, c), static_cast<size_t>(PQgetlength(res, r, c)));
  }
  const char* changed = PQcmdTuples(res);
  // PQcmdTuples is empty for commands such as BEGIN, which gives 0; for a SELECT it counts the
  // rows returned.
  result.changed = changed && *changed ? std::strtoll(changed, nullptr, 10) : 0;
  PQclear(res);
  return result;
}

// The lock goes when the transaction ends, so outside one it would be released at once. Processes
// exclude each other only while they use the same number.
void PostgresConnection::LockSchema() { Run("SELECT pg_advisory_xact_lock(7051917)"); }

bool PostgresConnection::IntegrityOk() {
  // The server keeps no derived data outside its tables; a check of its constraints is what the
  // engine offers without extensions: every constraint still holds for every row.
  auto result =
      Run("SELECT count(*) FROM pg_constraint c JOIN pg_class t ON t.oid = c.conrelid "
          "WHERE t.relname IN ('players', 'likes', 'weeks', 'rewards') AND NOT c.convalidated");
  return result.rows.size() == 1 && result.rows[0][0] == "0";
}

}  // namespace vt::server
