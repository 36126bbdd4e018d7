#include "server/Backend.h"

#include <CLI/CLI.hpp>
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>

using namespace Engine;

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr size_t SaveBytes = 4096;

/// Logs in, then saves as a game does: it asks what has changed, and writes.
class Player {
public:
    void Play(const std::string& url, int number, int saves) {
        // Each player comes from an address of its own on the loopback network, as players do from their homes, and
        // keeps its connection for its next requests, as the game does.
        httplib::Client& client = _client.emplace(url);
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true); // as the game's own client does: the body does not wait for the head's ack
        client.set_socket_options(
            [from = htonl((127u << 24) | (1u << 16) | static_cast<uint32_t>(number + 1))](socket_t socket) {
                sockaddr_in source{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {.s_addr = from}};
                bind(socket, reinterpret_cast<const sockaddr*>(&source), sizeof source);
            });
        Json login = Post("/Client/LoginWithCustomID", {{"CustomId", std::to_string(number)}, {"CreateAccount", true}});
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
        const auto answer = _client->Post(path, {{"X-Authorization", _ticket}}, DumpJson(body), "application/json");
        latenciesMs.push_back(Milliseconds(Clock::now() - start).count());
        if (answer && answer->status == 200) return ParseJson(answer->body)["data"];
        ++errors;
        return {};
    }

    std::optional<httplib::Client> _client;
    std::string _ticket;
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
    CLI::App app("Measures a backend of its own on loopback, with players who all save without a pause. The cores are "
                 "those that the players and the server used together.");
    app.option_defaults()->always_capture_default();
    app.add_option("--players", count, "Playing at once")->check(CLI::Range(1, 2000));
    app.add_option("--saves", saves, "Of each player; more would be throttled")->check(CLI::Range(1, 50));
    CLI11_PARSE(app, argc, argv);

    const Server::Backend backend({.connections = {.threads = 256}});
    std::vector<Player> players(count);
    const auto start = Clock::now();
    const double cpuAtStart = CpuSeconds();
    {
        std::vector<std::jthread> threads;
        for (int number = 0; number < count; ++number)
            threads.emplace_back(&Player::Play, &players[number], backend.Url(), number, saves);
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
