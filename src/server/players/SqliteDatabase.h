#pragma once

#include "server/players/Database.h"

#include <map>

struct sqlite3;
struct sqlite3_stmt;

namespace Server {

/// A connection to one SQLite file. The file's log takes the writes, so that reads run beside them; `GREATEST`,
/// `LEAST` and `octet_length` are given to it as functions of its own.
class SqliteDatabase final : public Database {
public:
    /// Checks the whole file first, unless `check` is false: a further connection to a file that one has checked.
    explicit SqliteDatabase(const std::filesystem::path& file, bool check = true);

    Dialect Kind() const override { return Dialect::Sqlite; }
    std::vector<Row> Run(Sql sql, std::initializer_list<Value> values = {}) override;
    std::vector<std::vector<Row>> RunEach(std::span<const Statement> statements) override;
    void Transact(const std::function<void()>& work) override;
    bool InTransaction() const override;
    void Read(const std::function<void()>& work) override;
    bool HasColumn(std::string_view table, std::string_view column) override;
    std::unique_ptr<Database> Another(Writes writes = Writes::Shared) const override;
    /// The commits are written with the log, and the log's file is synced by its own handle, as the library syncs it.
    std::function<void()> SyncCommitsApart() override;
    /// Leaves moving the log of this connection's writes into the file to another connection: once a commit leaves
    /// the log with `pages` or more, `full` runs on the committing thread, instead of the move.
    void WhenLogHolds(int pages, std::function<void()> full);

private:
    struct Free {
        void operator()(sqlite3* connection) const;
        void operator()(sqlite3_stmt* statement) const;
    };

    /// Runs the work of a begun transaction, and commits it, or rolls it back when the work throws.
    void Finish(const std::function<void()>& work);
    std::vector<Row> RunValues(Sql sql, std::span<const Value> values);
    sqlite3_stmt* Prepare(Sql sql);
    void Check(int result) const;
    /// The error number of the last failed call on the file or its journal; 0 when none failed.
    int LastFileError() const;
    [[noreturn]] void Damaged(std::string_view problem) const;

    std::filesystem::path _file;
    std::unique_ptr<sqlite3, Free> _connection;
    std::map<const char*, std::unique_ptr<sqlite3_stmt, Free>> _statements;
    int _logPages = 0;
    std::function<void()> _logFull;
};

} // namespace Server
