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

/// One SQLite file, for one thread at a time. Failures are thrown, as `DatabaseDamaged` when the file is damaged and as
/// `DatabaseFull` when the disk is full.
class Database {
public:
    using Value = std::variant<std::string_view, int64_t>;
    using Row = std::vector<std::string>;

    /// Statements are fixed when the program is built, so that what a player sends can only ever be a bound value.
    struct Sql {
        consteval Sql(const char* literal) : text(literal) {}
        const char* text;
    };

    /// Checks the whole file first.
    explicit Database(const std::filesystem::path& file);

    /// Runs one statement, with `values` in the places of its question marks. Columns come as text.
    std::vector<Row> Run(Sql sql, std::initializer_list<Value> values = {});
    /// All of the work or, when it throws, none. What has been committed survives a kill.
    void Transact(const std::function<void()>& work);

private:
    struct Free {
        void operator()(sqlite3* connection) const;
        void operator()(sqlite3_stmt* statement) const;
    };

    sqlite3_stmt* Prepare(Sql sql);
    void Check(int result) const;
    /// The error number of the last failed call on the file or its journal; 0 when none failed.
    int LastFileError() const;
    [[noreturn]] void Damaged(std::string_view problem) const;

    std::filesystem::path _file;
    std::unique_ptr<sqlite3, Free> _connection;
    std::map<const char*, std::unique_ptr<sqlite3_stmt, Free>> _statements;
};

} // namespace Server
