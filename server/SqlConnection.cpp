/*
 * Chooses the database engine by the scheme that starts the address.
 */
#include "server/SqlConnection.h"

#include "server/PostgresConnection.h"
#include "server/SqliteConnection.h"

namespace vt::server {

std::unique_ptr<SqlConnection> OpenSqlConnection(const std::string& address) {
  // SQLite gets the bare file name, without the 7 characters of "sqlite:"; libpq parses its URL
  // itself.
  if (address.starts_with("sqlite:")) return std::make_unique<SqliteConnection>(address.substr(7));
  if (address.starts_with("postgresql://") || address.starts_with("postgres://"))
    return std::make_unique<PostgresConnection>(address);
  throw SqlError("unknown database address (use sqlite:FILE or postgresql://...)");
}

}  // namespace vt::server
