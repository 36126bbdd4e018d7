#include "server/players/SqliteDatabase.h"

#include "engine/core/ScopeExit.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cerrno>

namespace Server {
namespace {

/// The largest or, with `least`, the smallest of the values that are not null, as PostgreSQL's functions of the names.
template <bool least>
void Extreme(sqlite3_context* context, int count, sqlite3_value** values) {
    sqlite3_value* chosen = nullptr;
    for (int i = 0; i < count; ++i) {
        if (sqlite3_value_type(values[i]) == SQLITE_NULL) continue;
        if (chosen == nullptr) {
            chosen = values[i];
            continue;
        }
        const bool real = sqlite3_value_type(values[i]) == SQLITE_FLOAT || sqlite3_value_type(chosen) == SQLITE_FLOAT;
        const bool below = real ? sqlite3_value_double(values[i]) < sqlite3_value_double(chosen)
                                : sqlite3_value_int64(values[i]) < sqlite3_value_int64(chosen);
        const bool above = real ? sqlite3_value_double(values[i]) > sqlite3_value_double(chosen)
                                : sqlite3_value_int64(values[i]) > sqlite3_value_int64(chosen);
        if (least ? below : above) chosen = values[i];
    }
    if (chosen == nullptr)
        sqlite3_result_null(context);
    else
        sqlite3_result_value(context, chosen);
}

void OctetLength(sqlite3_context* context, int, sqlite3_value** values) {
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // As text, so that a number counts the bytes of its digits.
    sqlite3_value_text(values[0]);
    sqlite3_result_int64(context, sqlite3_value_bytes(values[0]));
}

} // namespace

void SqliteDatabase::Free::operator()(sqlite3* connection) const {
    sqlite3_close(connection);
}

void SqliteDatabase::Free::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file, bool check) : _file(file) {
    // The library counts every allocation of every connection under one lock, which the reads and the writes of all
    // players then take turns for; nothing here asks for the count. It can be turned off only before the first use.
    static const bool uncounted = [] { return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK; }();
    (void)uncounted;
    std::filesystem::create_directories(file.parent_path());
    sqlite3* connection = nullptr;
    const int opened = sqlite3_open(file.c_str(), &connection);
    _connection.reset(connection);
    Check(opened);
    constexpr int Pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    Check(sqlite3_create_function_v2(connection, "greatest", -1, Pure, nullptr, Extreme<false>, nullptr, nullptr,
                                     nullptr));
    Check(sqlite3_create_function_v2(connection, "least", -1, Pure, nullptr, Extreme<true>, nullptr, nullptr, nullptr));
    Check(sqlite3_create_function_v2(connection, "octet_length", 1, Pure, nullptr, OctetLength, nullptr, nullptr,
                                     nullptr));
    // An operator may have the file open too.
    Run("PRAGMA busy_timeout = 2000");
    Run("PRAGMA journal_mode = WAL");
    // Every commit reaches the disk before it returns, and so before the writes that it holds are answered: an
    // answered save outlives a power cut, not only a kill. The writes are committed in batches, so a sync is shared
    // by all the writes of a batch.
    Run("PRAGMA synchronous = FULL");
    Run("PRAGMA foreign_keys = ON");
    if (!check) return;
    if (const std::string verdict = Run("PRAGMA quick_check").at(0).at(0); verdict != "ok") Damaged(verdict);
}

std::vector<Database::Row> SqliteDatabase::Run(Sql sql, std::initializer_list<Value> values) {
    return RunValues(sql, {values.begin(), values.size()});
}

std::vector<std::vector<Database::Row>> SqliteDatabase::RunEach(std::span<const Statement> statements) {
    std::vector<std::vector<Row>> answers;
    answers.reserve(statements.size());
    for (const Statement& statement : statements)
        answers.push_back(RunValues(statement.sql, statement.values));
    return answers;
}

std::vector<Database::Row> SqliteDatabase::RunValues(Sql sql, std::span<const Value> values) {
    sqlite3_stmt* statement = Prepare(sql);
    const Engine::ScopeExit reset([statement] { sqlite3_reset(statement); });
    int place = 0;
    for (const Value& value : values) {
        if (const auto* text = std::get_if<std::string_view>(&value))
            Check(sqlite3_bind_text64(statement, ++place, text->empty() ? "" : text->data(), text->size(), nullptr,
                                      SQLITE_UTF8));
        else
            Check(sqlite3_bind_int64(statement, ++place, std::get<int64_t>(value)));
    }

    std::vector<Row> rows;
    int result = SQLITE_OK;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        Row& row = rows.emplace_back();
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            const unsigned char* text = sqlite3_column_text(statement, column);
            row.emplace_back(text, text + sqlite3_column_bytes(statement, column));
        }
    }
    Check(result);
    return rows;
}

void SqliteDatabase::Transact(const std::function<void()>& work) {
    if (!InTransaction()) {
        Run("BEGIN IMMEDIATE");
        Finish(work);
        return;
    }
    Run("SAVEPOINT part");
    try {
        work();
    } catch (...) {
        if (InTransaction()) {
            Run("ROLLBACK TO part");
            Run("RELEASE part");
        }
        throw;
    }
    Run("RELEASE part");
}

bool SqliteDatabase::InTransaction() const {
    return sqlite3_get_autocommit(_connection.get()) == 0;
}

void SqliteDatabase::Read(const std::function<void()>& work) {
    Run("BEGIN");
    Finish(work);
}

bool SqliteDatabase::HasColumn(std::string_view table, std::string_view column) {
    return !Run("SELECT 1 FROM pragma_table_info(?) WHERE name = ?", {table, column}).empty();
}

std::unique_ptr<Database> SqliteDatabase::Another(Writes) const {
    return std::make_unique<SqliteDatabase>(_file, false);
}

std::function<void()> SqliteDatabase::SyncCommitsApart() {
    // A read opens the log, where the connection has not yet read the file.
    Run("SELECT count(*) FROM sqlite_master");
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(_connection.get(), "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK ||
        log == nullptr || log->pMethods == nullptr || Run("PRAGMA journal_mode").at(0).at(0) != "wal")
        return {};
    // With the log at `NORMAL`, a commit writes the log and syncs nothing, and the library keeps what is left safe:
    // it syncs the log before it moves any of it into the file, syncs the file once it has moved it, and syncs the
    // log's head when it starts the log over, which it does only once all of the log is in the synced file. So the
    // frames of a commit are lost in a power cut only until the log's own sync after it, which is the caller's.
    Run("PRAGMA synchronous = NORMAL");
    // The log's file as the library has it: its first sync syncs the folder too, where the log was just made, and
    // is done here, before any other thread shares the handle.
    const auto sync = [this, log] {
        if (log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) == SQLITE_OK) return;
        int error = 0;
        log->pMethods->xFileControl(log, SQLITE_FCNTL_LAST_ERRNO, &error);
        if (error == ENOSPC || error == EDQUOT)
            throw DatabaseFull(
                fmt::format("The disk is full: the log of the database {} cannot be synced to it", _file.string()));
        throw std::runtime_error(
            fmt::format("Database {}: its log could not be synced to the disk (error {})", _file.string(), error));
    };
    try {
        sync();
    } catch (...) {
        Run("PRAGMA synchronous = FULL");
        throw;
    }
    return sync;
}

void SqliteDatabase::WhenLogHolds(int pages, std::function<void()> full) {
    _logPages = pages;
    _logFull = std::move(full);
    sqlite3_wal_hook(
        _connection.get(),
        [](void* self, sqlite3*, const char*, int held) {
            const SqliteDatabase& database = *static_cast<SqliteDatabase*>(self);
            if (held >= database._logPages) database._logFull();
            return SQLITE_OK;
        },
        this);
}

void SqliteDatabase::Finish(const std::function<void()>& work) {
    try {
        work();
        Run("COMMIT");
    } catch (...) {
        if (InTransaction()) Run("ROLLBACK");
        throw;
    }
}

sqlite3_stmt* SqliteDatabase::Prepare(Sql sql) {
    auto& statement = _statements[sql.text];
    if (!statement) {
        sqlite3_stmt* prepared = nullptr;
        Check(sqlite3_prepare_v2(_connection.get(), sql.text, -1, &prepared, nullptr));
        statement.reset(prepared);
    }
    return statement.get();
}

void SqliteDatabase::Check(int result) const {
    if (result == SQLITE_OK || result == SQLITE_DONE) return;
    const std::string problem = sqlite3_errmsg(_connection.get());
    const int kind = result & 0xff;
    if (kind == SQLITE_CORRUPT || kind == SQLITE_NOTADB) Damaged(problem);
    // A full disk may also come as an input or output error, when it refuses the shared memory file or a page.
    const auto full = [](int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; };
    if (kind == SQLITE_FULL ||
        (kind == SQLITE_IOERR && (full(sqlite3_system_errno(_connection.get())) || full(LastFileError()))))
        throw DatabaseFull(fmt::format("The disk is full: the database {} cannot be written, and nothing in it was "
                                       "changed. Free some space, and try again.",
                                       _file.string()));
    throw std::runtime_error(fmt::format("Database {}: {}", _file.string(), problem));
}

int SqliteDatabase::LastFileError() const {
    // The connection's own error number may have been overwritten on the way out; each file keeps its last one.
    int error = 0;
    sqlite3_file_control(_connection.get(), "main", SQLITE_FCNTL_LAST_ERRNO, &error);
    if (error != 0) return error;
    sqlite3_file* journal = nullptr;
    if (sqlite3_file_control(_connection.get(), "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal) == SQLITE_OK &&
        journal != nullptr && journal->pMethods != nullptr)
        journal->pMethods->xFileControl(journal, SQLITE_FCNTL_LAST_ERRNO, &error);
    return error;
}

void SqliteDatabase::Damaged(std::string_view problem) const {
    throw DatabaseDamaged(fmt::format("The database {} is damaged ({}). Stop the server, and put back a copy from a "
                                      "backup, or move the file and its -wal and -shm aside to start empty.",
                                      _file.string(), problem));
}

} // namespace Server
