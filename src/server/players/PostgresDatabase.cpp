#include "server/players/PostgresDatabase.h"

#include "engine/core/RandomGenerator.h"
#include "engine/core/ScopeExit.h"

#include <fmt/format.h>
#include <libpq-fe.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace Server {
namespace {

/// A transaction that another one beside it made impossible, or that waited on one that waited on it.
bool Collision(std::string_view state) {
    return state == "40001" || state == "40P01";
}

std::string Trimmed(const char* message) {
    std::string text = message == nullptr ? "" : message;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace

struct PostgresDatabase::Collided : std::runtime_error {
    using std::runtime_error::runtime_error;
};

PostgresDatabase::PostgresDatabase(std::string location) : _location(std::move(location)) {
    _connection = PQconnectdb(_location.c_str());
    if (PQstatus(_connection) != CONNECTION_OK)
        throw std::runtime_error(
            fmt::format("Cannot reach the database {}: {}", Name(), Trimmed(PQerrorMessage(_connection))));
    // A table that exists already is not news.
    PQsetNoticeProcessor(_connection, [](void*, const char*) {}, nullptr);
    // Boards rank equal times by entrant, as bytes, as every server of a deployment must.
    static std::atomic<bool> warned = false;
    const auto collation = Run("SELECT datcollate FROM pg_database WHERE datname = current_database()");
    if (!collation.empty() && collation[0][0] != "C" && collation[0][0] != "POSIX" && !warned.exchange(true))
        fmt::print(stderr,
                   "[Server] The database {} sorts text by the locale {}: create it with --locale=C, so that equal "
                   "times on a board rank as they do on every other store\n",
                   Name(), collation[0][0]);
}

PostgresDatabase::~PostgresDatabase() {
    PQfinish(_connection);
}

std::string PostgresDatabase::NumberPlaces(std::string_view sql) {
    std::string numbered;
    numbered.reserve(sql.size() + 16);
    int place = 0;
    char quote = 0;
    for (const char c : sql) {
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '?') {
            numbered += fmt::format("${}", ++place);
            continue;
        }
        numbered += c;
    }
    return numbered;
}

std::vector<Database::Row> PostgresDatabase::Run(Sql sql, std::initializer_list<Value> values) {
    if (!InTransaction()) Reconnect();
    std::string& name = _prepared[sql.text];
    if (name.empty()) {
        std::string next = fmt::format("s{}", _prepared.size());
        Take(PQprepare(_connection, next.c_str(), NumberPlaces(sql.text).c_str(), 0, nullptr), sql.text);
        name = std::move(next);
    }
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (const Value& value : values) {
        if (const auto* text = std::get_if<std::string_view>(&value)) {
            if (text->find('\0') != std::string_view::npos)
                throw std::invalid_argument(
                    fmt::format("Database {}: a text holds a NUL character, which it cannot keep", Name()));
            texts.emplace_back(*text);
        } else {
            texts.push_back(std::to_string(std::get<int64_t>(value)));
        }
    }
    std::vector<const char*> pointers;
    pointers.reserve(texts.size());
    for (const std::string& text : texts)
        pointers.push_back(text.c_str());
    return Take(PQexecPrepared(_connection, name.c_str(), static_cast<int>(pointers.size()), pointers.data(), nullptr,
                               nullptr, 0),
                sql.text);
}

void PostgresDatabase::Transact(const std::function<void()>& work) {
    if (InTransaction()) {
        Command("SAVEPOINT part");
        try {
            work();
        } catch (...) {
            // A collision has ended the whole transaction already.
            if (InTransaction()) {
                Command("ROLLBACK TO part");
                Command("RELEASE part");
            }
            throw;
        }
        Command("RELEASE part");
        return;
    }
    Engine::RandomGenerator random(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int attempt = 1;; ++attempt) {
        Reconnect();
        // The writers of all servers take turns, each with a batch of its writes: transactions that ran side by side
        // would touch the same pages of the same indexes, and collide nearly always.
        Command("SELECT pg_advisory_lock(7351)");
        const Engine::ScopeExit unlock([&] { Command("SELECT pg_advisory_unlock(7351)"); });
        Command("BEGIN ISOLATION LEVEL SERIALIZABLE");
        try {
            work();
            Command("COMMIT");
            return;
        } catch (const Collided&) {
            if (InTransaction()) Command("ROLLBACK");
            if (attempt == MaxAttempts) throw;
        } catch (...) {
            if (InTransaction()) Command("ROLLBACK");
            throw;
        }
        // Apart, so that the two that collided do not collide again.
        const auto wait = static_cast<int64_t>(random.NextDouble() * 1000.0 * std::min(attempt, 10));
        std::this_thread::sleep_for(std::chrono::microseconds(wait));
    }
}

bool PostgresDatabase::InTransaction() const {
    const PGTransactionStatusType status = PQtransactionStatus(_connection);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

void PostgresDatabase::Read(const std::function<void()>& work) {
    Reconnect();
    Command("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    try {
        work();
        Command("COMMIT");
    } catch (...) {
        if (InTransaction()) Command("ROLLBACK");
        throw;
    }
}

bool PostgresDatabase::HasColumn(std::string_view table, std::string_view column) {
    return !Run("SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() AND table_name = ? "
                "AND column_name = ?",
                {table, column})
                .empty();
}

std::unique_ptr<Database> PostgresDatabase::Another() const {
    return std::make_unique<PostgresDatabase>(_location);
}

void PostgresDatabase::Command(const char* sql) {
    Take(PQexec(_connection, sql), sql);
}

std::vector<Database::Row> PostgresDatabase::Take(pg_result* result, std::string_view sql) {
    const std::unique_ptr<PGresult, decltype(&PQclear)> held(result, PQclear);
    const ExecStatusType status = result == nullptr ? PGRES_FATAL_ERROR : PQresultStatus(result);
    if (status == PGRES_TUPLES_OK) {
        std::vector<Row> rows(static_cast<size_t>(PQntuples(result)));
        const int columns = PQnfields(result);
        for (int row = 0; row < std::ssize(rows); ++row) {
            rows[static_cast<size_t>(row)].reserve(static_cast<size_t>(columns));
            for (int column = 0; column < columns; ++column)
                rows[static_cast<size_t>(row)].emplace_back(PQgetvalue(result, row, column),
                                                            static_cast<size_t>(PQgetlength(result, row, column)));
        }
        return rows;
    }
    if (status == PGRES_COMMAND_OK || status == PGRES_EMPTY_QUERY) return {};
    const char* field = result == nullptr ? nullptr : PQresultErrorField(result, PG_DIAG_SQLSTATE);
    const std::string state = field == nullptr ? "" : field;
    const std::string problem = Trimmed(result == nullptr ? PQerrorMessage(_connection) : PQresultErrorMessage(result));
    if (Collision(state)) {
        // The whole transaction is lost, not only the part that this statement belongs to.
        if (InTransaction()) PQclear(PQexec(_connection, "ROLLBACK"));
        throw Collided(fmt::format("Database {}: {}", Name(), problem));
    }
    if (state == "53100")
        throw DatabaseFull(fmt::format("The disk is full: the database {} cannot be written, and nothing in it was "
                                       "changed. Free some space, and try again.",
                                       Name()));
    if (state == "XX001" || state == "XX002")
        throw DatabaseDamaged(fmt::format("The database {} is damaged ({}). Stop the servers, and put back a copy "
                                          "from a backup.",
                                          Name(), problem));
    throw std::runtime_error(fmt::format("Database {}: {} (in: {})", Name(), problem, sql.substr(0, 120)));
}

void PostgresDatabase::Reconnect() {
    if (PQstatus(_connection) == CONNECTION_OK) return;
    PQreset(_connection);
    _prepared.clear();
    if (PQstatus(_connection) != CONNECTION_OK)
        throw std::runtime_error(
            fmt::format("Cannot reach the database {}: {}", Name(), Trimmed(PQerrorMessage(_connection))));
}

std::string PostgresDatabase::Name() const {
    const char* database = _connection == nullptr ? nullptr : PQdb(_connection);
    const char* host = _connection == nullptr ? nullptr : PQhost(_connection);
    if (database == nullptr || *database == 0) return "(PostgreSQL)";
    return fmt::format("{} on {}", database, host == nullptr || *host == 0 ? "the local socket" : host);
}

} // namespace Server
