#pragma once

#include "server/players/Database.h"

#include <map>

struct pg_conn;
struct pg_result;

namespace Server {

/// A connection to one PostgreSQL database, which several servers share. A statement's question marks become its
/// numbered places, and its values go bound, as text that the server reads by their places.
///
/// The transactions of `Writes::Shared` connections, on all servers, take turns under a lock in the database, and run
/// serializable besides, so that a writer that goes around the lock cannot interleave with them either. Those of
/// `Writes::OwnRows` connections run beside them and beside each other, each statement reading what was committed
/// when it began: they lock their player's row first, and the key of whatever else they change (`Lock`, a lock of
/// the database's own, on a digest of the key, that the transaction's end gives back) before they read it. A
/// transaction that collides with another (or waits on one that waits on it) is run again as a whole. Reads run
/// beside the writes, each of one snapshot.
///
/// What a statement needs no answer to before the next goes (the beginning of a transaction, of a part of it, its
/// release) is sent together with the next statement, and the writers' turn is taken with the first: a round trip to
/// the database carries one statement that answers, and all that leads up to it.
class PostgresDatabase final : public Database {
public:
    /// So many runs of a transaction that keeps colliding, before its failure is thrown.
    static constexpr int MaxAttempts = 20;

    /// `location` is a "postgresql://" address, as the library takes it.
    explicit PostgresDatabase(std::string location, Writes writes = Writes::Shared);
    ~PostgresDatabase() override;

    Dialect Kind() const override { return Dialect::Postgres; }
    std::vector<Row> Run(Sql sql, std::initializer_list<Value> values = {}) override;
    std::vector<std::vector<Row>> RunEach(std::span<const Statement> statements) override;
    void Transact(const std::function<void()>& work) override;
    void Lock(std::string_view key) override;
    std::optional<Statement> LockStatement(std::string_view key) const override;
    bool InTransaction() const override;
    void Read(const std::function<void()>& work) override;
    bool HasColumn(std::string_view table, std::string_view column) override;
    std::unique_ptr<Database> Another(Writes writes = Writes::Shared) const override;
    std::optional<Statement> NewsStatement(std::string_view channel, std::string_view news) const override;
    /// On a connection of its own, which stays out of the pipeline: it waits for the news, and asks the database
    /// every second whether it is still there, so that a way to the database that went silent is known to have lost
    /// the news within two seconds.
    std::unique_ptr<Listening> Listen(std::string channel, std::function<void(const std::string&)> heard,
                                      std::function<void(bool)> hearing) const override;

    /// The statement with its question marks, outside quotes, numbered as "$1", "$2"...
    static std::string NumberPlaces(std::string_view sql);

    /// How many round trips to the database this connection has made.
    int64_t RoundTrips() const { return _roundTrips; }

private:
    struct Collided;
    struct Free {
        void operator()(pg_result* result) const;
    };
    using Result = std::unique_ptr<pg_result, Free>;

    /// Sends a statement of the transaction's own, without values, with the next one that answers. Null stands for
    /// the end of a run of statements that fail together: one after it runs, and reads the store, anew.
    void Defer(const char* sql);
    /// Runs a statement of the transaction's own, without values, and what was deferred before it.
    void Command(const char* sql);
    /// Puts what was deferred on the way, ahead of what comes next.
    void SendDeferred();
    /// Sends what was deferred, and reads every answer: the rows of each statement sent, in its order (null where it
    /// gave none), or the first failure thrown.
    std::vector<Result> Exchange(std::string_view sql);
    static std::vector<Row> Rows(const pg_result* result);
    /// Ends a transaction that failed, and gives the writers' turn back.
    void Abandon();
    [[noreturn]] void Fail(const pg_result* result, std::string_view sql);
    /// Connects again when the connection was lost, between transactions.
    void Reconnect();
    /// For messages: the database and its host, never the password.
    std::string Name() const;

    std::string _location;
    Writes _writes;
    pg_conn* _connection = nullptr;
    /// The name of each prepared statement, by its text.
    std::map<const char*, std::string> _prepared;
    /// Sent, but not yet answered: what each statement was, for a message; null for the end of a run.
    std::vector<const char*> _sent;
    std::vector<const char*> _deferred;
    /// Whether this connection holds the writers' turn, or will once what was deferred has gone.
    bool _turnHeld = false;
    int64_t _roundTrips = 0;
    int64_t _statementsPrepared = 0;
};

} // namespace Server
