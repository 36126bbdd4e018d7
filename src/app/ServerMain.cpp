/*
 * Runs the backend as a program of its own. The command line fills the backend's options, the
 * backend starts, and the main thread then only waits for SIGINT or SIGTERM. A backend that stops
 * by itself takes the same way out: its callback prints the reason, sets a flag and sends SIGTERM
 * to the main thread, and the flag turns the exit code into 1.
 */
#include "app/UserDataFolder.h"
#include "engine/core/Build.h"
#include "engine/platform/Allocator.h"
#include "server/Backend.h"
#include "server/players/Database.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <atomic>
#include <csignal>

namespace {

constexpr int DefaultPort = 7350;

/// Must come before any thread is started, so that all of them inherit the mask.
sigset_t BlockStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // A blocked signal stays pending instead of ending the process, so one that arrives while the
    // backend is still starting is picked up by the later sigwait.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

} // namespace

int main(int argc, char** argv) {
    Engine::Allocator::KeepFreedPages();
    // The relay's default, 7351, is fixed here: giving another --port does not move it along.
    Server::BackendOptions options{.contentDir = Engine::Build::SourceDir() / "content",
                                   .dataDir = App::ServerDataFolder(),
                                   .port = DefaultPort,
                                   .connections = {.threads = 256},
                                   .relayPort = DefaultPort + 1};

    CLI::App app("The Snoutly backend, for several players.");
    // Options copy these defaults when they are added, so this has to come before the first of
    // them.
    app.option_defaults()->always_capture_default();
    app.add_option("--host", options.host, "Address to listen on");
    app.add_option("--port", options.port, "Port for HTTP and for the time service; 0 takes a free one")
        ->check(CLI::Range(0, 65535));
    app.add_option("--relay-port", options.relayPort, "Port of the race relay, for UDP and TCP")
        ->check(CLI::Range(0, 65535));
    std::vector<std::string> relays;
    app.add_option("--relay", relays,
                   "REGION=HOST:PORT: the relay elsewhere that holds a region's rooms, handed to every game of that "
                   "region in place of this server's own; may be given once for each region")
        ->each([&options](const std::string& relay) {
            // Only the first equals sign splits: "eu=host:7400" gives the region "eu" and the
            // address "host:7400".
            const size_t equals = relay.find('=');
            if (equals == std::string::npos) throw CLI::ValidationError("--relay: give it as REGION=HOST:PORT");
            // emplace leaves an existing entry alone and reports false, so a repeated region is an
            // error and not silently dropped.
            if (!options.regionRelays.emplace(relay.substr(0, equals), relay.substr(equals + 1)).second)
                throw CLI::ValidationError("--relay: region " + relay.substr(0, equals) + " is given twice");
        });
    app.add_option("--data-dir", options.dataDir, "Folder for what players send");
    app.add_option("--database", options.database,
                   "postgresql://USER@HOST/DATABASE: the PostgreSQL database of the players' data, which several "
                   "servers may share (by default the SQLite file players.db in --data-dir)")
        ->check([](const std::string& location) {
            // An empty location passes as if the option had not been given.
            return location.empty() || Server::IsPostgresLocation(location)
                       ? std::string()
                       : std::string("give a postgresql:// address");
        });
    app.add_option("--content", options.contentDir, "The game's content folder")->check(CLI::ExistingDirectory);
    app.add_flag("--dev", options.developerMode,
                 "Serve the developers' operations: moving the leagues' week, editing players' data");
    auto* certificate = app.add_option("--cert", options.certificate, "Certificate chain (PEM), to serve HTTPS");
    auto* key = app.add_option("--key", options.privateKey, "Its private key (PEM)");
    // Each of the two options demands the other, so both must exist before either can be told so.
    certificate->check(CLI::ExistingFile)->needs(key);
    key->check(CLI::ExistingFile)->needs(certificate);
    app.add_option("--public-url", options.publicUrl,
                   "Where players reach the server, for the addresses that it hands out (by default from the "
                   "scheme, --host and --port)");
    CLI11_PARSE(app, argc, argv);

    try {
        const sigset_t stopSignals = BlockStopSignals();
        // Static, so that the callback can use it without capturing it; atomic, because the
        // callback may run on another thread.
        static std::atomic<bool> failed = false;
        // The thread's handle is taken here, on the main thread. Inside the callback pthread_self
        // would name whichever thread calls it.
        options.stopped = [main = pthread_self()](const std::string& why) {
            fmt::print(stderr, "{}\n", why);
            // Set before the signal is sent, so that the main thread finds it true once it wakes.
            failed = true;
            pthread_kill(main, SIGTERM);
        };
        const Server::Backend backend(options);
        fmt::print("Listening on {}, races on port {}. Ctrl+C stops the server.\n", backend.Url(), backend.RelayPort());
        // Output to a pipe or a file is buffered in full, and the line would otherwise stay unseen
        // while the server waits.
        std::fflush(stdout);
        int received = 0;
        sigwait(&stopSignals, &received);
        return failed ? 1 : 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
