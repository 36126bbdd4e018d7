#include "tools/load/Load.h"

#include "engine/core/Strings.h"
#include "server/Backend.h"
#include "server/Connections.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

using namespace Engine;

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

/// The system's time, which the kernel stamps received segments with.
double WallMs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

constexpr size_t SaveBytes = 4096;

/// How long the calling thread has waited, ready, for a core since it began, as the kernel counts it; 0 where the
/// kernel does not tell.
double WaitedForACoreMs() {
    char text[128] = {};
    const int file = open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    if (file < 0) return 0;
    const ssize_t got = read(file, text, sizeof text - 1);
    close(file);
    if (got <= 0) return 0;
    // The time on a core, then the time waiting for one, in nanoseconds.
    char* end = nullptr;
    std::strtoull(text, &end, 10);
    return static_cast<double>(std::strtoull(end, nullptr, 10)) / 1e6;
}

/// One player's connection to the server, kept from request to request as the game keeps its own. Like the game's
/// client, it sends a request's head and body together, in one segment.
class Connection {
public:
    Connection(const std::string& host, int port, uint32_t from) : _port(port), _from(from) {
        inet_pton(AF_INET, host.c_str(), &_host);
    }
    ~Connection() { Close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// The answer's status, 0 when none came, and its body.
    std::pair<int, std::string> Post(std::string_view path, std::string_view ticket, std::string_view body) {
        if (_socket < 0) {
            const auto start = Clock::now();
            const double waitedBefore = WaitedForACoreMs();
            const bool opened = Open();
            connectMs.push_back(Milliseconds(Clock::now() - start).count());
            connectWaitMs.push_back(WaitedForACoreMs() - waitedBefore);
            if (!opened) return {0, ""};
        }
        _request.clear();
        fmt::format_to(std::back_inserter(_request),
                       "POST {} HTTP/1.1\r\nHost: snoutly\r\nX-Authorization: {}\r\nContent-Type: "
                       "application/json\r\nContent-Length: {}\r\n\r\n",
                       path, ticket, body.size());
        _request.append(body);
        if (send(_socket, _request.data(), _request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(_request.size()))
            return Fail();
        size_t headEnd = 0;
        while ((headEnd = _read.find("\r\n\r\n")) == std::string::npos)
            if (!ReadMore()) return Fail();
        const std::string_view head(_read.data(), headEnd);
        const size_t length = Find(head, "\r\ncontent-length:");
        const size_t bodyBytes = length == std::string::npos ? 0 : std::strtoul(head.data() + length + 17, nullptr, 10);
        while (_read.size() < headEnd + 4 + bodyBytes)
            if (!ReadMore()) return Fail();
        std::pair<int, std::string> answer{std::atoi(_read.c_str() + 9), _read.substr(headEnd + 4, bodyBytes)};
        const bool close = Find(head, "\r\nconnection: close") != std::string::npos;
        _read.erase(0, headEnd + 4 + bodyBytes);
        if (close) Close();
        return answer;
    }

    /// When the last segment of the latest answer reached the player's socket, by the kernel's stamp (`WallMs`): the
    /// answer had come then, however long the player's thread then waited for a core to read it.
    double arrivedMs = 0;

    /// How long each opening of the connection took, until its handshake was done and a request could be sent on it.
    /// No thread of the server has a part in that time: the kernel answers the handshake, and the server accepts the
    /// connection only once it is open, unless so many wait to be accepted that the kernel refuses more.
    std::vector<double> connectMs;
    /// Of each opening, how long the player's thread waited for a core in it.
    std::vector<double> connectWaitMs;

private:
    bool Open() {
        _socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int yes = 1;
        setsockopt(_socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        setsockopt(_socket, SOL_SOCKET, SO_TIMESTAMPNS, &yes, sizeof yes);
        sockaddr_in source{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {.s_addr = _from}};
        sockaddr_in server{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(_port)), .sin_addr = _host};
        if (bind(_socket, reinterpret_cast<const sockaddr*>(&source), sizeof source) == 0 &&
            connect(_socket, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0)
            return true;
        Close();
        return false;
    }
    bool ReadMore() {
        char chunk[16 * 1024];
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
        iovec into{.iov_base = chunk, .iov_len = sizeof chunk};
        msghdr message{.msg_iov = &into, .msg_iovlen = 1, .msg_control = control, .msg_controllen = sizeof control};
        const ssize_t got = recvmsg(_socket, &message, 0);
        if (got <= 0) return false;
        arrivedMs = WallMs();
        for (cmsghdr* part = CMSG_FIRSTHDR(&message); part; part = CMSG_NXTHDR(&message, part))
            if (part->cmsg_level == SOL_SOCKET && part->cmsg_type == SCM_TIMESTAMPNS) {
                timespec stamp{};
                std::memcpy(&stamp, CMSG_DATA(part), sizeof stamp);
                arrivedMs = static_cast<double>(stamp.tv_sec) * 1e3 + static_cast<double>(stamp.tv_nsec) / 1e6;
            }
        _read.append(chunk, static_cast<size_t>(got));
        return true;
    }
    /// Where `lower`, in lower case, is in `text` in any case.
    static size_t Find(std::string_view text, std::string_view lower) {
        const auto found = std::ranges::search(text, lower, [](char given, char wanted) {
            return std::tolower(static_cast<unsigned char>(given)) == wanted;
        });
        return found.empty() ? std::string::npos : static_cast<size_t>(found.begin() - text.begin());
    }
    std::pair<int, std::string> Fail() {
        Close();
        return {0, ""};
    }
    void Close() {
        if (_socket >= 0) close(_socket);
        _socket = -1;
        _read.clear();
    }

    int _port;
    in_addr _host{};
    uint32_t _from;
    int _socket = -1;
    std::string _read;
    std::string _request;
};

/// What a player asks of the server.
enum class Call { Login, Read, Save };
constexpr std::array<const char*, 3> CallNames = {"login", "read", "save"};

/// Logs in, then saves as a game does: it asks what has changed, and writes.
class Player {
public:
    void Play(const std::pair<std::string, int>& server, const std::string& run, int number, int saves,
              Clock::time_point begin) {
        std::this_thread::sleep_until(begin);
        // Each player comes from an address of its own on the loopback network, as players do from their homes.
        _connection.emplace(server.first, server.second,
                            htonl((127u << 24) | (1u << 16) | static_cast<uint32_t>(number + 1)));
        Json login = Post(Call::Login, "/Client/LoginWithCustomID",
                          DumpJson({{"CustomId", run + std::to_string(number)}, {"CreateAccount", true}}));
        if (!login.is_null()) {
            _ticket = login["SessionTicket"];
            // Every save is the same, so its text is written once.
            const std::string save = DumpJson({{"Data", {{"Progress", std::string(SaveBytes, 'x')}}}});
            for (int version = 0; version < saves; ++version) {
                // What changed is not looked at, as the game looks at it only when another device saved.
                Post(Call::Read, "/Client/GetUserData", DumpJson({{"IfChangedFromDataVersion", version}}), false);
                Json saved = Post(Call::Save, "/Client/UpdateUserData", save);
                if (!saved.is_null() && saved["DataVersion"] != version + 1) ++errors;
            }
        }
        connectMs = _connection->connectMs;
        connectWaitMs = _connection->connectWaitMs;
        timespec used{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
        cpuSeconds = static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
    }

    /// By the kind of call, from the request's start to its answer's arrival.
    std::array<std::vector<double>, CallNames.size()> latenciesMs;
    /// Of every call, how long after its answer's arrival the player's thread had read it: the tool's own wait for a
    /// core, which is not the server's.
    std::vector<double> wakingMs;
    /// Of the calls that opened the connection, part of their latency, and the thread's wait for a core in each.
    std::vector<double> connectMs;
    std::vector<double> connectWaitMs;
    /// When the login was begun (`WallMs`), and how long its answer took once its connection was open.
    double loginStartMs = 0;
    double loginSentMs = 0;
    int errors = 0;
    /// The processor time of the player's thread.
    double cpuSeconds = 0;

private:
    /// The answer's data; null when it failed, or, without `read`, when it is not read.
    Json Post(Call call, std::string_view path, std::string_view body, bool read = true) {
        const double start = WallMs();
        const size_t openings = _connection->connectMs.size();
        const auto [status, answer] = _connection->Post(path, _ticket, body);
        const double seen = WallMs();
        // An answer that never came has no arrival: it counts until the player saw so.
        const double arrived = status == 0 ? seen : std::clamp(_connection->arrivedMs, start, seen);
        latenciesMs[static_cast<size_t>(call)].push_back(arrived - start);
        if (call == Call::Login) {
            loginStartMs = start;
            const double opening = _connection->connectMs.size() > openings ? _connection->connectMs.back() : 0;
            loginSentMs = std::max(0.0, arrived - start - opening);
        }
        wakingMs.push_back(seen - arrived);
        if (status != 200) {
            ++errors;
            return {};
        }
        return read ? ParseJson(answer)["data"] : Json();
    }

    std::optional<Connection> _connection;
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

namespace Tools {

std::pair<std::string, int> HostAndPort(const std::string& url) {
    const std::string_view prefix = "http://";
    const size_t colon = url.rfind(':');
    in_addr host{};
    if (!url.starts_with(prefix) || colon <= prefix.size())
        throw std::invalid_argument(fmt::format("--server takes http://HOST:PORT, not \"{}\".", url));
    const std::string name = url.substr(prefix.size(), colon - prefix.size());
    int port = 0;
    const auto [end, problem] = std::from_chars(url.data() + colon + 1, url.data() + url.size(), port);
    if (inet_pton(AF_INET, name.c_str(), &host) != 1 || problem != std::errc{} || end != url.data() + url.size() ||
        port < 1 || port > 65535)
        throw std::invalid_argument(
            fmt::format("--server takes http://HOST:PORT with a numeric IPv4 host and a port, not \"{}\".", url));
    return {name, port};
}

Json MeasureLoad(const LoadOptions& options) {
    // The players' sockets would grow the table of descriptors as they open, and each of them would wait for that:
    // a wait of the players' own, not the server's (whose table is the same one here, and grown already).
    Server::ReserveDescriptors();
    std::vector<std::pair<std::string, int>> servers = options.servers;
    std::optional<Server::Backend> backend;
    if (servers.empty()) {
        backend.emplace(Server::BackendOptions{.connections = {.threads = 256}});
        servers.emplace_back("127.0.0.1", backend->Port());
    }
    // Servers that keep their players from run to run meet new accounts each time, whose saves start at version 1.
    const std::string run = fmt::format("load-{}-", std::chrono::duration_cast<std::chrono::milliseconds>(
                                                        std::chrono::system_clock::now().time_since_epoch())
                                                        .count());
    std::vector<Player> players(static_cast<size_t>(options.players));
    const auto start = Clock::now();
    const double cpuAtStart = CpuSeconds();
    {
        std::vector<std::jthread> threads;
        for (int number = 0; number < options.players; ++number)
            threads.emplace_back(&Player::Play, &players[number], servers[static_cast<size_t>(number) % servers.size()],
                                 run, number, options.saves,
                                 start + std::chrono::milliseconds(options.rampMs) * number / options.players);
    }
    const double seconds = Milliseconds(Clock::now() - start).count() / 1000;
    const double cpu = CpuSeconds() - cpuAtStart;

    std::vector<double> latencies;
    std::array<std::vector<double>, CallNames.size()> byCall;
    int errors = 0;
    double playersCpu = 0;
    std::vector<double> connects;
    std::vector<double> connectsBesideWaits;
    std::vector<double> waking;
    std::vector<double> loginsSent;
    std::vector<double> loginStarts;
    for (const Player& player : players) {
        loginsSent.push_back(player.loginSentMs);
        loginStarts.push_back(player.loginStartMs);
        waking.insert(waking.end(), player.wakingMs.begin(), player.wakingMs.end());
        connects.insert(connects.end(), player.connectMs.begin(), player.connectMs.end());
        for (size_t opening = 0; opening < player.connectMs.size() && opening < player.connectWaitMs.size(); ++opening)
            connectsBesideWaits.push_back(std::max(0.0, player.connectMs[opening] - player.connectWaitMs[opening]));
        for (size_t call = 0; call < byCall.size(); ++call) {
            const std::vector<double>& taken = player.latenciesMs[call];
            latencies.insert(latencies.end(), taken.begin(), taken.end());
            byCall[call].insert(byCall[call].end(), taken.begin(), taken.end());
        }
        errors += player.errors;
        playersCpu += player.cpuSeconds;
    }
    std::vector<double> afterLogins;
    for (size_t call = 0; call < byCall.size(); ++call)
        if (call != static_cast<size_t>(Call::Login))
            afterLogins.insert(afterLogins.end(), byCall[call].begin(), byCall[call].end());
    std::ranges::sort(afterLogins);
    std::ranges::sort(latencies);
    // What else keeps the machine's cores busy: its run queue over the last minute, this run's own threads among it.
    double load[1] = {0};
    getloadavg(load, 1);
    const auto tenths = [](double value) { return std::round(value * 10) / 10; };
    Json figures = {{"requests", latencies.size()},
                    {"requests_per_s", std::lround(static_cast<double>(latencies.size()) / seconds)},
                    {"median_ms", tenths(latencies[latencies.size() / 2])},
                    {"p99_ms", tenths(latencies[latencies.size() * 99 / 100])},
                    {"cores", tenths(cpu / seconds)}};
    // The logins all come in the run's first moments, a burst of them (given apart below); the reads and saves follow.
    if (!afterLogins.empty())
        figures["without_logins"] = {{"median_ms", tenths(afterLogins[afterLogins.size() / 2])},
                                     {"p99_ms", tenths(afterLogins[afterLogins.size() * 99 / 100])}};
    // Where the slowest requests are: the median, p99 and slowest of each kind of call, and how many of the whole
    // run's slowest hundredth are of it.
    const double slowest = latencies[latencies.size() * 99 / 100];
    for (size_t call = 0; call < byCall.size(); ++call) {
        std::vector<double>& taken = byCall[call];
        if (taken.empty()) continue;
        std::ranges::sort(taken);
        figures["calls"][CallNames[call]] = {
            {"count", taken.size()},
            {"median_ms", tenths(taken[taken.size() / 2])},
            {"p99_ms", tenths(taken[taken.size() * 99 / 100])},
            {"max_ms", tenths(taken.back())},
            {"in_slowest_hundredth", std::ranges::count_if(taken, [&](double ms) { return ms > slowest; })}};
    }
    // Opening a connection on loopback takes the kernel a fraction of a millisecond; the rest of a slow opening, the
    // player's thread, or the kernel's work for it, waited for a core. The openings' p99 without the player's thread's
    // own waits for a core, as the kernel counts them, tells how much of it is that.
    std::ranges::sort(connects);
    std::ranges::sort(connectsBesideWaits);
    figures["connect"] = {{"count", connects.size()},
                          {"median_ms", tenths(connects[connects.size() / 2])},
                          {"p99_ms", tenths(connects[connects.size() * 99 / 100])},
                          {"max_ms", tenths(connects.back())}};
    if (!connectsBesideWaits.empty())
        figures["connect"]["p99_without_waits_for_a_core_ms"] =
            tenths(connectsBesideWaits[connectsBesideWaits.size() * 99 / 100]);
    // The logins come as a burst, each player's first call as soon as its thread runs: how far apart they began,
    // and their latency from the sending of the request, once the connection was open.
    std::ranges::sort(loginsSent);
    std::ranges::sort(loginStarts);
    figures["logins"] = {{"begun_over_ms", tenths(loginStarts.back() - loginStarts.front())},
                         {"answered_median_ms", tenths(loginsSent[loginsSent.size() / 2])},
                         {"answered_p99_ms", tenths(loginsSent[loginsSent.size() * 99 / 100])}};
    // The players' own waits for a core, after their answers had come; the latencies above leave them out.
    std::ranges::sort(waking);
    figures["players_waking"] = {{"median_ms", tenths(waking[waking.size() / 2])},
                                 {"p99_ms", tenths(waking[waking.size() * 99 / 100])},
                                 {"max_ms", tenths(waking.back())}};
    if (backend) {
        // The players' threads measure their own time; the rest is the server's.
        figures["players_cores"] = tenths(playersCpu / seconds);
        figures["server_cores"] = tenths((cpu - playersCpu) / seconds);
        figures["server_ms_per_request"] =
            std::round((cpu - playersCpu) * 1000 / static_cast<double>(latencies.size()) * 1000) / 1000;
    }
    figures["errors"] = errors;
    figures["machine_load"] = tenths(load[0]);
    return figures;
}

} // namespace Tools
