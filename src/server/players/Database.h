#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Server {

/// The store is not a database, or a part of it cannot be read. Its message names the store.
struct DatabaseDamaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The disk refused a write, being full: the statement changed nothing. Its message, for a person, names the store.
struct DatabaseFull : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A connection to the players' store, for one thread at a time; several may be open on one store. Statements are
/// written once, in SQL that every store accepts: values in the places of question marks, `ON CONFLICT ... DO
/// NOTHING/UPDATE` in place of a store's own forms of it, `RETURNING` for a new row's id, `GREATEST`, `LEAST` and
/// `octet_length`, integers as BIGINT. Failures are thrown, as `DatabaseDamaged` when the store is damaged and as
/// `DatabaseFull` when its disk is full.
class Database {
public:
    using Value = std::variant<std::string_view, int64_t>;
    using Row = std::vector<std::string>;

    /// Statements are fixed when the program is built, so that what a player sends can only ever be a bound value.
    struct Sql {
        consteval Sql(const char* literal) : text(literal) {}
        const char* text;
    };

    /// Where a statement cannot be written once: a table's own id, a trigger.
    enum class Dialect { Sqlite, Postgres };

    /// How the transactions of a connection keep consistent with writers beside them, on a store that several
    /// servers share. `Shared` ones may read and write anything, and take turns with the others of that kind; `OwnRows`
    /// ones run beside all others, and lock what they change before they read it: the rows of their player, first,
    /// and then the keys (`Lock`) of what they share with other players. A store with a single writer runs both alike.
    enum class Writes { Shared, OwnRows };

    virtual ~Database() = default;

    virtual Dialect Kind() const = 0;
    struct Statement {
        Sql sql;
        std::vector<Value> values;
    };

    /// Runs one statement, with `values` in the places of its question marks. Columns come as text; a null as "".
    virtual std::vector<Row> Run(Sql sql, std::initializer_list<Value> values = {}) = 0;
    /// Runs the statements in their order, as `Run` runs each, and gives the rows of each: where the store is across a
    /// network, in one round trip, none waiting for the answer of the one before. The first failure is thrown, and the
    /// statements after it do not run.
    virtual std::vector<std::vector<Row>> RunEach(std::span<const Statement> statements) = 0;
    /// All of the work or, when it throws, none. What has been committed survives a kill. Within a transaction, the
    /// work is a part of it that is undone alone when it throws, and committed with the rest. Where writers beside this
    /// one may collide with it, the whole work may run again, so it keeps nothing of a run that did not commit.
    virtual void Transact(const std::function<void()>& work) = 0;
    /// Within a transaction, on a store that several servers write: waits until no other transaction holds `key`
    /// (any text, such as a promotion's code, a league's group or a board), and then holds it until this one ends.
    /// Transactions that change what other players share lock its key first, so that they take turns over that
    /// alone; two that lock several keys take them in one order, or each may wait for the other. A store with a single
    /// writer has nobody to wait for.
    virtual void Lock(std::string_view key) { (void)key; }
    /// The statement that `Lock` runs, to go together with others; none where `Lock` does nothing. It refers to `key`.
    virtual std::optional<Statement> LockStatement(std::string_view key) const {
        (void)key;
        return std::nullopt;
    }
    /// True between the beginning of a transaction and its end, which a failed statement may bring early.
    virtual bool InTransaction() const = 0;
    /// Reads, of the store as it was when the reading began, while other connections write beside it.
    virtual void Read(const std::function<void()>& work) = 0;
    /// For a migration: whether a table that exists has the column.
    virtual bool HasColumn(std::string_view table, std::string_view column) = 0;
    /// A further connection to the same store, for another thread.
    virtual std::unique_ptr<Database> Another(Writes writes = Writes::Shared) const = 0;
    /// Where the store allows it, makes every later commit of this connection return once it is written, before it is
    /// synced to the disk, and gives what syncs all that they wrote before it was called: from another thread, beside
    /// the connection's next commits. The caller answers a commit's writers only after such a sync; what it gives
    /// throws where the sync fails. Empty where each commit is synced before it returns, as ever.
    virtual std::function<void()> SyncCommitsApart() { return {}; }

    /// Within a transaction, on a store that several servers share: the statement that tells `news` to every server
    /// that listens on `channel` (`Listen`) once the transaction commits, and to none when it does not. None on a store
    /// that has a single server. The statement refers to both texts.
    virtual std::optional<Statement> NewsStatement(std::string_view channel, std::string_view news) const {
        (void)channel;
        (void)news;
        return std::nullopt;
    }
    /// Hears the news of a channel while it lives.
    struct Listening {
        virtual ~Listening() = default;
    };
    /// On a store that several servers share: calls `heard` with each news of `channel` that a transaction of any
    /// server committed, on a thread of its own, until what it returns is destroyed. `hearing(true)` says that from
    /// then on every news is heard; `hearing(false)` that some may be missed (the way to the store was lost, or is
    /// slow to answer) until the next `hearing(true)`. Null on a store that has a single server, which has nothing to
    /// hear.
    virtual std::unique_ptr<Listening> Listen(std::string channel, std::function<void(const std::string&)> heard,
                                              std::function<void(bool)> hearing) const {
        (void)channel;
        (void)heard;
        (void)hearing;
        return nullptr;
    }
};

/// The store that `location` names: a "postgresql://" or "postgres://" address of a PostgreSQL database, or, when
/// empty, the SQLite file "players.db" in `dataDir`.
std::unique_ptr<Database> OpenDatabase(const std::string& location, const std::filesystem::path& dataDir);

/// True when `location` names a PostgreSQL database.
bool IsPostgresLocation(std::string_view location);

} // namespace Server
