/*
 * Chooses the players' store by the form of its location, and throws for a form that it does not
 * know.
 */
#include "server/players/Database.h"

#include "server/players/PostgresDatabase.h"
#include "server/players/SqliteDatabase.h"

namespace Server {

bool IsPostgresLocation(std::string_view location) {
    return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

std::unique_ptr<Database> OpenDatabase(const std::string& location, const std::filesystem::path& dataDir) {
    if (location.empty()) return std::make_unique<SqliteDatabase>(dataDir / "players.db");
    if (IsPostgresLocation(location)) return std::make_unique<PostgresDatabase>(location);
    throw std::invalid_argument("The database must be a postgresql:// address, or none for the SQLite file in the "
                                "data folder; this one begins " +
                                location.substr(0, location.find(':')));
}

} // namespace Server
