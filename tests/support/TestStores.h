#pragma once

#include "engine/platform/Files.h"
#include "server/players/Database.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Server {

/// The stores that the server's tests run on, each test once on each.
enum class Store { Sqlite, Postgres };

/// For the names of the parameterised tests: "Sqlite", "Postgres".
std::string StoreName(const testing::TestParamInfo<Store>& info);

/// Every store that a test suite runs on: `INSTANTIATE_TEST_SUITE_P(Stores, SomeTest, AllStores, StoreName)`.
inline const auto AllStores = testing::Values(Store::Sqlite, Store::Postgres);

/// A store of one test's own: an SQLite file in a folder of its own, or a fresh database on a PostgreSQL that this
/// test program starts for itself on first use, in a temporary folder that only its socket is in, and stops and removes
/// when it ends. Where PostgreSQL is not installed, `Missing` says why, and a test skips itself with it.
class TestStore {
public:
    explicit TestStore(Store kind);

    /// Empty when the store can be had; otherwise why not, for the skip.
    const std::string& Missing() const { return _missing; }
    /// As `BackendOptions::database` takes it.
    const std::string& Location() const { return _location; }
    /// The data folder that goes with it, which holds the SQLite file.
    const std::filesystem::path& DataDir() const { return _folder.Path(); }
    /// A new connection to it.
    std::unique_ptr<Database> Open() const { return OpenDatabase(_location, DataDir()); }

private:
    Engine::Files::TemporaryFolder _folder;
    std::string _location;
    std::string _missing;
};

/// A test of the server's store, run on each store: `database` is open on a store of the test's own, with every table.
class StoreTest : public testing::TestWithParam<Store> {
protected:
    void SetUp() override {
        if (!testStore.Missing().empty()) GTEST_SKIP() << testStore.Missing();
    }

    TestStore testStore{GetParam()};
    std::unique_ptr<Database> opened = OpenWithSchema(testStore);
    Database& database = *opened;

private:
    static std::unique_ptr<Database> OpenWithSchema(const TestStore& store);
};

} // namespace Server
