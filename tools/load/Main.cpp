#include "server/Backend.h"

#include <CLI/CLI.hpp>
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <optional>

using namespace Engine;

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr size_t SaveBytes = 4096;

/// Logs in, then saves as a game does: it asks what has changed, and writes.
class Player {
public:
    void Play(const std::string& url, const std::string& run, int number, int saves) {
        _url = url;
        _from = htonl((127u << 24) | (1u << 16) | static_cast<uint32_t>(number + 1));
        Json login =
            Post("/Client/LoginWithCustomID", {{"CustomId", run + std::to_string(number)}, {"CreateAccount", true}});
        if (login.is_null()) return;
        _ticket = login["SessionTicket"];
        for (int version = 0; version < saves; ++version) {
            Post("/Client/GetUserData", {{"IfChangedFromDataVersion", version}});
            Json saved = Post("/Client/UpdateUserData", {{"Data", {{"Progress", std::string(SaveBytes, 'x')}}}});
            if (!saved.is_null() && saved["DataVersion"] != version + 1) ++errors;
        }
    }

    std::vector<double> latenciesMs;
    int errors = 0;

private:
    Json Post(const std::string& path, const Json& body) {
        const auto start = Clock::now();
        httplib::Client client(_url);
        client.set_tcp_nodelay(true); // as the game's own client does: the body does not wait for the head's ack
        client.set_socket_options([from = _from](socket_t socket) {
            sockaddr_in source{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {.s_addr = from}};
            bind(socket, reinterpret_cast<const sockaddr*>(&source), sizeof source);
        });
        const auto answer = client.Post(path, {{"X-Authorization", _ticket}}, DumpJson(body), "application/json");
        latenciesMs.push_back(Milliseconds(Clock::now() - start).count());
        if (answer && answer->status == 200) return ParseJson(answer->body)["data"];
        ++errors;
        return {};
    }

    std::string _url;
    std::string _ticket;
    /// Each player comes from an address of its own on the loopback network, as players do from their homes.
    uint32_t _from = 0;
};

/// The processor time of this process, the players' and the server's threads together, in seconds.
double CpuSeconds() {
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    return seconds(used.ru_utime) + seconds(used.ru_stime);
}

} // namespace

int main(int argc, char** argv) {
    int count = 200;
    int saves = 20;
    std::vector<std::string> servers;
    CLI::App app("Measures a backend of its own on loopback, with players who all save without a pause. The cores are "
                 "those that the players and the server used together; with --server, those of the players alone.");
    app.option_defaults()->always_capture_default();
    app.add_option("--players", count, "Playing at once")->check(CLI::Range(1, 2000));
    app.add_option("--saves", saves, "Of each player; more would be throttled")->check(CLI::Range(1, 50));
    app.add_option("--server", servers,
                   "URL of a running server to measure in place of one of its own; given several times, the players "
                   "are dealt over them in turn, as a load balancer would");
    CLI11_PARSE(app, argc, argv);

    std::optional<Server::Backend> backend;
    if (servers.empty()) {
        backend.emplace(Server::BackendOptions{.connections = {.threads = 256}});
        servers.push_back(backend->Url());
    }
    // Servers that keep their players from run to run meet new accounts each time, whose saves start at version 1.
    const std::string run = fmt::format("load-{}-", std::chrono::duration_cast<std::chrono::milliseconds>(
                                                        std::chrono::system_clock::now().time_since_epoch())
                                                        .count());
    std::vector<Player> players(count);
    const auto start = Clock::now();
    const double cpuAtStart = CpuSeconds();
    {
        std::vector<std::jthread> threads;
        for (int number = 0; number < count; ++number)
            threads.emplace_back(&Player::Play, &players[number], servers[static_cast<size_t>(number) % servers.size()],
                                 run, number, saves);
    }
    const double seconds = Milliseconds(Clock::now() - start).count() / 1000;
    const double cores = (CpuSeconds() - cpuAtStart) / seconds;

    std::vector<double> latencies;
    int errors = 0;
    for (const Player& player : players) {
        latencies.insert(latencies.end(), player.latenciesMs.begin(), player.latenciesMs.end());
        errors += player.errors;
    }
    std::ranges::sort(latencies);
    fmt::print("{}\n", DumpJson({{"requests", latencies.size()},
                                 {"requests_per_s", std::lround(static_cast<double>(latencies.size()) / seconds)},
                                 {"median_ms", std::round(latencies[latencies.size() / 2] * 10) / 10},
                                 {"p99_ms", std::round(latencies[latencies.size() * 99 / 100] * 10) / 10},
                                 {"cores", std::round(cores * 10) / 10},
                                 {"errors", errors}}));
    return errors == 0 ? 0 : 1;
}
