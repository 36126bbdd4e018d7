#include "tests/support/TestStores.h"

#include "server/players/Schema.h"

#include <fmt/format.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace Server {
namespace {

/// The folder of the newest PostgreSQL's programs; empty when none is installed.
std::filesystem::path PostgresPrograms() {
    std::filesystem::path newest;
    int newestVersion = -1;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
        const std::filesystem::path bin = entry.path() / "bin";
        const int version = std::atoi(entry.path().filename().c_str());
        if (std::filesystem::exists(bin / "initdb") && std::filesystem::exists(bin / "pg_ctl") &&
            version > newestVersion) {
            newest = bin;
            newestVersion = version;
        }
    }
    return newest;
}

/// One throwaway cluster for the whole test program, reached only through its socket.
class Cluster {
public:
    /// Null, with `why` said, when PostgreSQL is not installed; a cluster that cannot be started throws.
    static Cluster* Get(std::string& why) {
        static const std::filesystem::path programs = PostgresPrograms();
        if (programs.empty()) {
            why =
                "PostgreSQL is not installed here (no /usr/lib/postgresql/*/bin/initdb), so this test skips its run on "
                "PostgreSQL";
            return nullptr;
        }
        static const std::unique_ptr<Cluster> cluster = std::make_unique<Cluster>(programs);
        return cluster.get();
    }

    explicit Cluster(const std::filesystem::path& bin) {
        // The server refuses to run as root, so it runs as the user that the package made for it.
        if (geteuid() == 0) {
            const passwd* user = getpwnam("postgres");
            if (user == nullptr) throw std::runtime_error("Running as root, and there is no user postgres to run as");
            if (chown(_folder.Path().c_str(), user->pw_uid, user->pw_gid) != 0)
                throw std::runtime_error("Cannot give the cluster's folder to the user postgres");
            _as = "runuser -u postgres -- ";
        }
        const std::string data = (_folder.Path() / "data").string();
        const std::string log = (_folder.Path() / "log").string();
        Shell(fmt::format("{}{} -D '{}' -A trust -U snoutly --locale=C -E UTF8 --no-sync >'{}' 2>&1", _as,
                          (bin / "initdb").string(), data, log + ".init"),
              "initdb");
        Shell(fmt::format("{}{} -D '{}' -l '{}' -w -o \"-k '{}' -c listen_addresses='' -c fsync=off "
                          "-c synchronous_commit=off -c full_page_writes=off -c max_connections=400\" start >/dev/null",
                          _as, (bin / "pg_ctl").string(), data, log, _folder.Path().string()),
              "pg_ctl start");
        _stop = fmt::format("{}{} -D '{}' -m immediate -w stop >/dev/null 2>&1", _as, (bin / "pg_ctl").string(), data);
        // A test program that crashes, or is killed for its time, runs no destructor: a watcher beside it stops the
        // cluster and removes its folder once the program has gone, however it went.
        Shell(fmt::format("setsid sh -c \"while kill -0 {} 2>/dev/null; do sleep 1; done; {}; rm -rf '{}'\" "
                          "</dev/null >/dev/null 2>&1 &",
                          getpid(), _stop, _folder.Path().string()),
              "the watcher");
    }

    ~Cluster() {
        if (std::system(_stop.c_str()) != 0) fmt::print(stderr, "The test PostgreSQL did not stop\n");
    }

    /// The address of a new, empty database.
    std::string NewDatabase() {
        const std::string name = fmt::format("test_{}", ++_databases);
        PGconn* admin = PQconnectdb(Address("postgres").c_str());
        std::string problem;
        if (PQstatus(admin) != CONNECTION_OK) {
            problem = PQerrorMessage(admin);
        } else {
            PGresult* result = PQexec(admin, ("CREATE DATABASE " + name).c_str());
            if (PQresultStatus(result) != PGRES_COMMAND_OK) problem = PQresultErrorMessage(result);
            PQclear(result);
        }
        PQfinish(admin);
        if (!problem.empty()) throw std::runtime_error("Cannot make a test database: " + problem);
        return Address(name);
    }

private:
    void Shell(const std::string& command, const char* what) const {
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error(fmt::format("The test PostgreSQL could not be started: {} failed (see {})", what,
                                                 _folder.Path().string()));
    }

    std::string Address(const std::string& database) const {
        return fmt::format("postgresql:///{}?host={}&user=snoutly", database, _folder.Path().string());
    }

    Engine::Files::TemporaryFolder _folder;
    std::string _as;
    std::string _stop;
    std::atomic<int> _databases = 0;
};

} // namespace

std::string StoreName(const testing::TestParamInfo<Store>& info) {
    return info.param == Store::Sqlite ? "Sqlite" : "Postgres";
}

TestStore::TestStore(Store kind) {
    if (kind == Store::Sqlite) return;
    Cluster* cluster = Cluster::Get(_missing);
    if (cluster != nullptr) _location = cluster->NewDatabase();
}

std::unique_ptr<Database> StoreTest::OpenWithSchema(const TestStore& store) {
    std::unique_ptr<Database> database = store.Open();
    CreateSchema(*database);
    return database;
}

} // namespace Server
