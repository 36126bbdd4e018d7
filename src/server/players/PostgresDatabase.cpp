#include "server/players/PostgresDatabase.h"

#include "engine/core/RandomGenerator.h"
#include "engine/core/ScopeExit.h"

#include <fmt/format.h>
#include <libpq-fe.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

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

void PostgresDatabase::Free::operator()(pg_result* result) const {
    PQclear(result);
}

PostgresDatabase::PostgresDatabase(std::string location, Writes writes)
    : _location(std::move(location)), _writes(writes) {
    _connection = PQconnectdb(_location.c_str());
    if (PQstatus(_connection) != CONNECTION_OK || PQenterPipelineMode(_connection) != 1)
        throw std::runtime_error(
            fmt::format("Cannot reach the database {}: {}", Name(), Trimmed(PQerrorMessage(_connection))));
    // A table that exists already is not news.
    PQsetNoticeProcessor(_connection, [](void*, const char*) {}, nullptr);
    // The values that the store compresses (a save of more than 2 KB) are compressed with lz4 where the database has
    // it: its own method took a fourteenth of the database's processor time at 2 000 players, and lz4 a fifth of that.
    Run("SELECT set_config('default_toast_compression', 'lz4', false) FROM pg_settings WHERE name = "
        "'default_toast_compression' AND 'lz4' = ANY(enumvals)");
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
    const Statement statement{sql, values};
    return std::move(RunEach({&statement, 1}).front());
}

std::vector<std::vector<Database::Row>> PostgresDatabase::RunEach(std::span<const Statement> statements) {
    if (_deferred.empty() && !InTransaction()) Reconnect();
    std::vector<std::vector<std::string>> texts(statements.size());
    for (size_t i = 0; i < statements.size(); ++i)
        for (const Value& value : statements[i].values) {
            if (const auto* text = std::get_if<std::string_view>(&value)) {
                if (text->find('\0') != std::string_view::npos)
                    throw std::invalid_argument(
                        fmt::format("Database {}: a text holds a NUL character, which it cannot keep", Name()));
                texts[i].emplace_back(*text);
            } else {
                texts[i].push_back(std::to_string(std::get<int64_t>(value)));
            }
        }

    SendDeferred();
    // A statement is known by its name once the database has taken it; one that it refused is prepared again, under a
    // name of its own, the next time.
    std::vector<const char*> preparing;
    std::vector<size_t> answers;
    std::vector<const char*> pointers;
    for (size_t i = 0; i < statements.size(); ++i) {
        const char* sql = statements[i].sql.text;
        std::string& name = _prepared[sql];
        if (name.empty()) {
            name = fmt::format("s{}", ++_statementsPrepared);
            preparing.push_back(sql);
            if (PQsendPrepare(_connection, name.c_str(), NumberPlaces(sql).c_str(), 0, nullptr) == 1)
                _sent.push_back(sql);
        }
        pointers.clear();
        for (const std::string& text : texts[i])
            pointers.push_back(text.c_str());
        answers.push_back(_sent.size());
        if (PQsendQueryPrepared(_connection, name.c_str(), static_cast<int>(pointers.size()), pointers.data(), nullptr,
                                nullptr, 0) == 1)
            _sent.push_back(sql);
    }
    std::vector<Result> results;
    try {
        results = Exchange(statements.back().sql.text);
    } catch (...) {
        for (const char* sql : preparing)
            _prepared.erase(sql);
        throw;
    }
    std::vector<std::vector<Row>> rows;
    rows.reserve(statements.size());
    for (const size_t answer : answers)
        rows.push_back(answer < results.size() ? Rows(results[answer].get()) : std::vector<Row>{});
    return rows;
}

void PostgresDatabase::Transact(const std::function<void()>& work) {
    if (InTransaction()) {
        Defer("SAVEPOINT part");
        try {
            work();
        } catch (...) {
            // A collision has ended the whole transaction already.
            if (InTransaction()) {
                Defer("ROLLBACK TO part");
                Defer("RELEASE part");
            }
            throw;
        }
        Defer("RELEASE part");
        return;
    }
    Engine::RandomGenerator random(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int attempt = 1;; ++attempt) {
        Reconnect();
        if (_writes == Writes::Shared) {
            // The shared writers of all servers take turns, each with a batch of its writes: transactions that ran
            // side by side would touch the same pages of the same indexes, and collide nearly always. The turn is
            // taken before the transaction begins, so that it reads what the one before committed.
            Defer("SELECT pg_advisory_lock(7351)");
            Defer(nullptr);
            _turnHeld = true;
            Defer("BEGIN ISOLATION LEVEL SERIALIZABLE");
        } else {
            Defer("BEGIN ISOLATION LEVEL READ COMMITTED");
        }
        try {
            work();
            Defer("COMMIT");
            if (std::exchange(_turnHeld, false)) {
                // Given back whether the commit went through or not.
                Defer(nullptr);
                Defer("SELECT pg_advisory_unlock(7351)");
            }
            Exchange("COMMIT");
            return;
        } catch (const Collided&) {
            Abandon();
            if (attempt == MaxAttempts) throw;
        } catch (...) {
            Abandon();
            throw;
        }
        // Apart, so that the two that collided do not collide again.
        const auto wait = static_cast<int64_t>(random.NextDouble() * 1000.0 * std::min(attempt, 10));
        std::this_thread::sleep_for(std::chrono::microseconds(wait));
    }
}

void PostgresDatabase::Lock(std::string_view key) {
    const Statement statement = *LockStatement(key);
    RunEach({&statement, 1});
}

std::optional<Database::Statement> PostgresDatabase::LockStatement(std::string_view key) const {
    // The digest is the database's own, so that every server takes the same lock for the same key.
    return Statement{"SELECT pg_advisory_xact_lock(hashtextextended(?, 7352))", {key}};
}

bool PostgresDatabase::InTransaction() const {
    // What is deferred is always of a transaction: its beginning, or a part of it.
    if (!_deferred.empty()) return true;
    const PGTransactionStatusType status = PQtransactionStatus(_connection);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

void PostgresDatabase::Read(const std::function<void()>& work) {
    Reconnect();
    Defer("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    try {
        work();
        Command("COMMIT");
    } catch (...) {
        Abandon();
        throw;
    }
}

bool PostgresDatabase::HasColumn(std::string_view table, std::string_view column) {
    return !Run("SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() AND table_name = ? "
                "AND column_name = ?",
                {table, column})
                .empty();
}

std::unique_ptr<Database> PostgresDatabase::Another(Writes writes) const {
    return std::make_unique<PostgresDatabase>(_location, writes);
}

std::optional<Database::Statement> PostgresDatabase::NewsStatement(std::string_view channel,
                                                                   std::string_view news) const {
    return Statement{"SELECT pg_notify(?, ?)", {channel, news}};
}

namespace {

/// Hears a channel's news on a thread of its own, connecting again whenever the connection is lost.
class PostgresListening final : public Database::Listening {
public:
    PostgresListening(std::string location, std::string channel, std::function<void(const std::string&)> heard,
                      std::function<void(bool)> hearing)
        : _location(std::move(location)), _channel(std::move(channel)), _heard(std::move(heard)),
          _hearing(std::move(hearing)), _wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
        if (_wake < 0) throw std::runtime_error("Cannot make an event to stop the database's listener");
        _thread = std::jthread([this](const std::stop_token& stop) { Run(stop); });
    }

    ~PostgresListening() override {
        _thread.request_stop();
        const uint64_t one = 1;
        (void)!write(_wake, &one, sizeof one);
        _thread.join();
        close(_wake);
    }

private:
    /// A question that the database has not answered in so long means that the news may be lost on the way.
    static constexpr int PingEveryMs = 1000;
    static constexpr int SilentAtMostMs = 2000;

    void Run(const std::stop_token& stop) {
        int failures = 0;
        while (!stop.stop_requested()) {
            // Named, so that an operator sees what it is among the server's connections.
            const std::string name = "snoutly: news of " + _channel;
            const char* keys[] = {"dbname", "application_name", nullptr};
            const char* values[] = {_location.c_str(), name.c_str(), nullptr};
            pg_conn* connection = PQconnectdbParams(keys, values, 1);
            const Engine::ScopeExit finish([&] { PQfinish(connection); });
            // The database's notices (the message of a connection that it ends, among them) are for its log.
            PQsetNoticeProcessor(connection, [](void*, const char*) {}, nullptr);
            if (PQstatus(connection) == CONNECTION_OK && Subscribe(connection)) {
                failures = 0;
                _hearing(true);
                Hear(connection, stop);
                _hearing(false);
            }
            if (stop.stop_requested()) return;
            if (failures++ == 0) {
                std::string problem = Trimmed(PQerrorMessage(connection));
                problem = problem.substr(0, problem.find('\n'));
                fmt::print(stderr, "[Server] Lost the database's news of {}: {}; connecting again\n", _channel,
                           problem);
            }
            // Soon after the first failure, and then every second.
            Wait(failures == 1 ? 50 : 1000);
        }
    }

    bool Subscribe(pg_conn* connection) {
        char* quoted = PQescapeIdentifier(connection, _channel.c_str(), _channel.size());
        if (quoted == nullptr) return false;
        const std::string listen = fmt::format("LISTEN {}", quoted);
        PQfreemem(quoted);
        pg_result* result = PQexec(connection, listen.c_str());
        const bool listening = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
        return listening && PQsetnonblocking(connection, 1) == 0;
    }

    /// Until the connection is lost, goes silent, or the listener stops.
    void Hear(pg_conn* connection, const std::stop_token& stop) {
        using Clock = std::chrono::steady_clock;
        auto asked = Clock::now();
        bool waitingForAnswer = false;
        while (!stop.stop_requested()) {
            const auto now = Clock::now();
            const auto sinceAsked = std::chrono::duration_cast<std::chrono::milliseconds>(now - asked).count();
            if (waitingForAnswer && sinceAsked >= SilentAtMostMs) {
                fmt::print(stderr, "[Server] The database has not answered the listener for {} ms\n", sinceAsked);
                return;
            }
            if (!waitingForAnswer && sinceAsked >= PingEveryMs) {
                if (PQsendQuery(connection, "SELECT 1") != 1) return;
                asked = now;
                waitingForAnswer = true;
            }
            if (PQflush(connection) < 0) return;
            pollfd waits[2] = {{.fd = PQsocket(connection), .events = POLLIN, .revents = 0},
                               {.fd = _wake, .events = POLLIN, .revents = 0}};
            const int timeout = waitingForAnswer ? SilentAtMostMs - static_cast<int>(sinceAsked)
                                                 : PingEveryMs - static_cast<int>(sinceAsked);
            if (poll(waits, 2, std::max(timeout, 1)) < 0 && errno != EINTR) return;
            if ((waits[0].revents & (POLLIN | POLLERR | POLLHUP)) == 0) continue;
            if (PQconsumeInput(connection) != 1) return;
            while (waitingForAnswer && PQisBusy(connection) == 0) {
                pg_result* answer = PQgetResult(connection);
                if (answer == nullptr) {
                    waitingForAnswer = false;
                    break;
                }
                const bool failed = PQresultStatus(answer) == PGRES_FATAL_ERROR;
                PQclear(answer);
                if (failed) return;
            }
            while (PGnotify* news = PQnotifies(connection)) {
                const std::string text = news->extra;
                PQfreemem(news);
                _heard(text);
            }
            if (PQstatus(connection) != CONNECTION_OK) return;
        }
    }

    void Wait(int milliseconds) {
        pollfd wake{.fd = _wake, .events = POLLIN, .revents = 0};
        poll(&wake, 1, milliseconds);
    }

    std::string _location;
    std::string _channel;
    std::function<void(const std::string&)> _heard;
    std::function<void(bool)> _hearing;
    int _wake;
    std::jthread _thread; // last, so that it has ended before what it uses goes
};

} // namespace

std::unique_ptr<Database::Listening> PostgresDatabase::Listen(std::string channel,
                                                              std::function<void(const std::string&)> heard,
                                                              std::function<void(bool)> hearing) const {
    return std::make_unique<PostgresListening>(_location, std::move(channel), std::move(heard), std::move(hearing));
}

void PostgresDatabase::Defer(const char* sql) {
    _deferred.push_back(sql);
}

void PostgresDatabase::Command(const char* sql) {
    Defer(sql);
    Exchange(sql);
}

void PostgresDatabase::SendDeferred() {
    for (const char* deferred : std::exchange(_deferred, {})) {
        if (deferred == nullptr
                ? PQpipelineSync(_connection) != 1
                : PQsendQueryParams(_connection, deferred, 0, nullptr, nullptr, nullptr, nullptr, 0) != 1)
            return; // the exchange tells what was lost
        _sent.push_back(deferred);
    }
}

std::vector<PostgresDatabase::Result> PostgresDatabase::Exchange(std::string_view sql) {
    SendDeferred();
    const std::vector<const char*> sent = std::exchange(_sent, {});
    ++_roundTrips;
    if (PQpipelineSync(_connection) != 1)
        throw std::runtime_error(
            fmt::format("Cannot reach the database {}: {}", Name(), Trimmed(PQerrorMessage(_connection))));
    // Every statement's answer ends with a null; a run's end answers once. After a failure, the rest of its run
    // answers that it was skipped.
    Result failure;
    std::string_view failed = sql;
    std::vector<Result> answers(sent.size());
    const auto lost = [&] { return PQstatus(_connection) != CONNECTION_OK; };
    for (size_t item = 0; item <= sent.size() && !lost(); ++item) {
        if (item == sent.size() || sent[item] == nullptr) {
            Result end(PQgetResult(_connection));
            if (end && PQresultStatus(end.get()) == PGRES_FATAL_ERROR && !failure) failure = std::move(end);
            continue;
        }
        while (!lost()) {
            Result answer(PQgetResult(_connection));
            if (!answer) break;
            const ExecStatusType status = PQresultStatus(answer.get());
            if (status == PGRES_FATAL_ERROR && !failure) {
                failure = std::move(answer);
                failed = sent[item];
            } else if (status == PGRES_TUPLES_OK) {
                answers[item] = std::move(answer);
            }
        }
    }
    if (failure || lost()) Fail(failure.get(), failed);
    return answers;
}

std::vector<Database::Row> PostgresDatabase::Rows(const pg_result* result) {
    if (result == nullptr) return {};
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

void PostgresDatabase::Abandon() {
    try {
        if (PQstatus(_connection) != CONNECTION_OK) {
            // The database ends the transaction of a connection that has gone, and gives back its locks.
            _deferred.clear();
            _turnHeld = false;
            return;
        }
        if (InTransaction()) Defer("ROLLBACK");
        if (std::exchange(_turnHeld, false)) {
            Defer(nullptr);
            Defer("SELECT pg_advisory_unlock(7351)");
        }
        if (!_deferred.empty()) Exchange("ROLLBACK");
    } catch (const std::exception&) {
        // Lost on the way: the database ends it all the same.
    }
}

void PostgresDatabase::Fail(const pg_result* result, std::string_view sql) {
    const char* field = result == nullptr ? nullptr : PQresultErrorField(result, PG_DIAG_SQLSTATE);
    const std::string state = field == nullptr ? "" : field;
    const std::string problem = Trimmed(result == nullptr ? PQerrorMessage(_connection) : PQresultErrorMessage(result));
    if (Collision(state)) {
        // The whole transaction is lost, not only the part that this statement belongs to.
        if (InTransaction()) {
            try {
                Command("ROLLBACK");
            } catch (const std::exception&) {
                // A connection lost on the way ends the transaction with it.
            }
        }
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
    if (result == nullptr) throw std::runtime_error(fmt::format("Cannot reach the database {}: {}", Name(), problem));
    throw std::runtime_error(fmt::format("Database {}: {} (in: {})", Name(), problem, sql.substr(0, 120)));
}

void PostgresDatabase::Reconnect() {
    if (PQstatus(_connection) == CONNECTION_OK) return;
    PQreset(_connection);
    _prepared.clear();
    _sent.clear();
    _deferred.clear();
    _turnHeld = false;
    if (PQstatus(_connection) != CONNECTION_OK ||
        (PQpipelineStatus(_connection) == PQ_PIPELINE_OFF && PQenterPipelineMode(_connection) != 1))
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
