#pragma once

#include "server/players/Database.h"

#include <map>

struct pg_conn;
struct pg_result;

namespace Server {

/// A connection to one PostgreSQL database, which several servers share. A statement's question marks become its
/// numbered places, and its values go bound, as text that the server reads by their places. The transactions of all
/// servers' writers take turns, under a lock in the database, and run serializable besides, so that a writer that
/// goes around the lock cannot interleave with them either: a transaction that collides with another is run again as
/// a whole. Reads run beside the writes, each of one snapshot.
class PostgresDatabase final : public Database {
public:
    /// So many runs of a transaction that keeps colliding, before its failure is thrown.
    static constexpr int MaxAttempts = 20;

    /// `location` is a "postgresql://" address, as the library takes it.
    explicit PostgresDatabase(std::string location);
    ~PostgresDatabase() override;

    Dialect Kind() const override { return Dialect::Postgres; }
    std::vector<Row> Run(Sql sql, std::initializer_list<Value> values = {}) override;
    void Transact(const std::function<void()>& work) override;
    bool InTransaction() const override;
    void Read(const std::function<void()>& work) override;
    bool HasColumn(std::string_view table, std::string_view column) override;
    std::unique_ptr<Database> Another() const override;

    /// The statement with its question marks, outside quotes, numbered as "$1", "$2"...
    static std::string NumberPlaces(std::string_view sql);

private:
    struct Collided;

    /// Runs a statement of the transaction's own, without values.
    void Command(const char* sql);
    std::vector<Row> Take(pg_result* result, std::string_view sql);
    /// Connects again when the connection was lost, between transactions.
    void Reconnect();
    /// For messages: the database and its host, never the password.
    std::string Name() const;

    std::string _location;
    pg_conn* _connection = nullptr;
    /// The name of each prepared statement, by its text.
    std::map<const char*, std::string> _prepared;
};

} // namespace Server
