#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Server {

/// The file is not a database, or a part of it cannot be read. Its message names the file.
struct DatabaseDamaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The disk refused a write, being full: the statement changed nothing. Its message, for a person, names the file.
struct DatabaseFull : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A connection to one SQLite file, for one thread at a time; several may be open on one file. Failures are thrown, as
/// `DatabaseDamaged` when the file is damaged and as `DatabaseFull` when the disk is full.
class Database {
public:
    using Value = std::variant<std::string_view, int64_t>;
    using Row = std::vector<std::string>;

    /// Statements are fixed when the program is built, so that what a player sends can only ever be a bound value.
    struct Sql {
        consteval Sql(const char* literal) : text(literal) {}
        const char* text;
    };

    /// Checks the whole file first, unless `check` is false: a further connection to a file that one has checked.
    explicit Database(const std::filesystem::path& file, bool check = true);

    /// Runs one statement, with `values` in the places of its question marks. Columns come as text.
    std::vector<Row> Run(Sql sql, std::initializer_list<Value> values = {});
    /// All of the work or, when it throws, none. What has been committed survives a kill. Within a transaction, the
    /// work is a part of it that is undone alone when it throws, and committed with the rest.
    void Transact(const std::function<void()>& work);
    /// True between the beginning of a transaction and its end, which a failed statement may bring early.
    bool InTransaction() const;
    /// Reads, of the file as it was when the reading began, while other connections write beside it.
    void Read(const std::function<void()>& work);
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
