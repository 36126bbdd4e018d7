#include "server/Backend.h"

#include "engine/platform/DataFolderLock.h"
#include "engine/platform/Files.h"
#include "server/Connections.h"
#include "server/ContentApi.h"
#include "server/RemoteConfigApi.h"
#include "server/SntpServer.h"
#include "server/SupportLogApi.h"
#include "server/players/Database.h"
#include "server/players/PlayerApi.h"
#include "server/relay/Relay.h"

#include <fmt/format.h>
#include <httplib.h>
#include <unistd.h>

#include <charconv>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Server {
namespace {

constexpr size_t MaxRequestBytes = 8 * 1024 * 1024;
constexpr int FreePortAttempts = 20;
constexpr std::string_view Garbage = "<html>\xFF\xFE{\"configs\":";

/// Writes the answer that a fault gives in place of the real one.
void Spoil(httplib::Response& response, const Fault& fault) {
    switch (fault.kind) {
    case Fault::Kind::None:
    case Fault::Kind::Slow: break;
    case Fault::Kind::Down: ReplyError(response, static_cast<Status>(fault.status), "The server is down"); break;
    case Fault::Kind::Garbage:
        response.set_header("Date", "yesterday");
        response.set_content(std::string(Garbage), "application/json");
        break;
    case Fault::Kind::CutOff:
        response.set_content_provider(2 * Garbage.size(), "application/json",
                                      [](size_t, size_t, httplib::DataSink& sink) {
                                          sink.write(Garbage.data(), Garbage.size());
                                          return false;
                                      });
        break;
    }
}

void ReportFailure(const httplib::Request& request, std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        fmt::print(stderr, "[Server] A {} request failed: {}\n", request.method, error.what());
    }
}

std::string UrlFor(const BackendOptions& options, const std::string& host) {
    return fmt::format("{}://{}:{}", options.certificate.empty() ? "http" : "https",
                       host.find(':') == std::string::npos ? host : "[" + host + "]", options.port);
}

std::string PublicUrlOf(const BackendOptions& options) {
    if (!options.publicUrl.empty())
        return options.publicUrl.ends_with('/') ? options.publicUrl.substr(0, options.publicUrl.size() - 1)
                                                : options.publicUrl;
    if (options.host != "0.0.0.0" && options.host != "::") return UrlFor(options, options.host);
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return UrlFor(options, name);
}

/// "host:port", or "[v6 host]:port".
std::pair<std::string, int> RelayAddressOf(const std::string& region, const std::string& address) {
    const size_t colon = address.rfind(':');
    std::string host = colon == std::string::npos ? "" : address.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    int port = 0;
    const char* digits = colon == std::string::npos ? address.data() + address.size() : address.data() + colon + 1;
    const auto [end, error] = std::from_chars(digits, address.data() + address.size(), port);
    if (region.empty() || host.empty() || host.find_first_of("[]/ ") != std::string::npos || error != std::errc() ||
        end != address.data() + address.size() || port <= 0 || port > 65535)
        throw std::runtime_error(fmt::format("The relay '{}' of region '{}' is not an address: give it as "
                                             "host:port, for example relay-eu.example.org:7351",
                                             address, region));
    return {host, port};
}

/// The host of a URL, with the brackets of an IPv6 one.
std::string HostOf(std::string_view url) {
    if (const size_t scheme = url.find("://"); scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
    url = url.substr(0, url.find('/'));
    if (url.starts_with('[')) return std::string(url.substr(0, url.find(']') + 1));
    return std::string(url.substr(0, url.find(':')));
}

} // namespace

class Backend::Implementation {
public:
    explicit Implementation(BackendOptions given) : options(std::move(given)) {
        if (options.dataDir.empty()) options.dataDir = _temporaryData.emplace().Path();
        Engine::Files::PrepareDataFolder(options.dataDir, "server");
        // An SQLite file has this server for its only writer, which remembers what it wrote and verified: a second
        // server on the folder, in another process, would answer from what the first has since changed.
        if (!IsPostgresLocation(options.database))
            _folderLock = Engine::DataFolderLock::Hold(options.dataDir, "server");
        Bind();
        Configure();
        AddRoutes();
        _listener = std::jthread([this] { _http->listen_after_bind(); });
        // A stop that came before the listener is running would be missed.
        while (!_http->is_running())
            std::this_thread::yield();
    }

    ~Implementation() {
        faults.Set({});
        _http->stop();
        // Its relay stops with it, and the rooms on it: the regions it held go to the next server that comes for them
        // now, rather than once it has been silent for long enough.
        if (_relayKeeper.joinable()) {
            _relayKeeper.request_stop();
            _relayKeeper.join();
            try {
                _players->LetGoRelay(_ownRelay);
            } catch (const std::exception& error) {
                fmt::print(stderr, "[Server] The relays could not be given up in the database: {}\n", error.what());
            }
        }
    }

    BackendOptions options;
    FaultSwitch faults;

private:
    /// The time service binds first, because only its socket can be given back without having listened.
    void Bind() {
        for (int attempt = 0; attempt < (options.port == 0 ? FreePortAttempts : 1); ++attempt) {
            _time.emplace(options.host, options.port, options.clock, faults);
            _http = MakeServer(options.certificate, options.privateKey, options.connections);
            socket_t listening = INVALID_SOCKET;
            _http->set_tcp_nodelay(true);
            // The library's default would let two servers share a port.
            _http->set_socket_options([&listening](socket_t socket) {
                listening = socket;
                const int yes = 1;
                setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            });
            if (_http->bind_to_port(options.host, _time->Port())) {
                // The library queues only five connections, and a sixth would wait a second to try again.
                listen(listening, SOMAXCONN);
                options.port = _time->Port();
                return;
            }
        }
        throw std::runtime_error(fmt::format("Cannot listen on {}:{}", options.host, options.port));
    }

    void Configure() {
        _http->set_payload_max_length(MaxRequestBytes);
        _http->set_exception_handler(
            [this](const auto& request, httplib::Response& response, std::exception_ptr failure) {
                ReportFailure(request, failure);
                try {
                    std::rethrow_exception(failure);
                } catch (const DatabaseDamaged& damage) {
                    // Every later call would fail as this one did, so the server stops rather than answer them; this
                    // one hears why first.
                    ReplyError(response, Status::Unavailable, "The server's data is damaged, and it stops");
                    if (!_stopped.exchange(true))
                        StopAfterThisAnswer([this, why = std::string(damage.what())] { options.stopped(why); });
                } catch (const DatabaseFull&) {
                    ReplyError(response, Status::StorageFull, "The server's disk is full");
                } catch (const std::system_error& error) {
                    const int code = error.code().value();
                    const bool full = code == ENOSPC || code == EDQUOT || code == EFBIG;
                    ReplyError(response, full ? Status::StorageFull : Status::InternalError,
                               full ? "The server's disk is full" : "The server failed");
                } catch (...) {
                    ReplyError(response, Status::InternalError, "The server failed");
                }
            });
        _http->set_pre_routing_handler([this](const auto& request, auto& response) {
            return Intercept(request, response) ? httplib::Server::HandlerResponse::Handled
                                                : httplib::Server::HandlerResponse::Unhandled;
        });
        _http->set_post_routing_handler([this](const auto&, httplib::Response& response) {
            if (!response.has_header("Date")) response.set_header("Date", options.clock().ToString("r"));
        });
    }

    /// True when the request is answered before it reaches its route.
    bool Intercept(const httplib::Request& request, httplib::Response& response) {
        // The library bounds a body only by its declared length, and inflates a compressed one without limit.
        const bool hasBody = request.method != "GET" && request.method != "HEAD";
        if (FindHeader(request, "Transfer-Encoding") || FindHeader(request, "Content-Encoding") ||
            (hasBody && !FindHeader(request, "Content-Length"))) {
            ReplyError(response, Status::BadRequest, "A body must be plain and declare its length");
            return true;
        }
        // Every route takes its body whole, as one document or one log: the library would read a form's parts only
        // into a receiver for parts, which none of them gives it.
        if (hasBody && request.is_multipart_form_data()) {
            ReplyError(response, Status::UnsupportedMediaType, "A body must be one document, not a form");
            return true;
        }
        if (_stopped) {
            ReplyError(response, Status::Unavailable, "The server's data is damaged, and it stops");
            return true;
        }
        const Fault fault = faults.Suffer(request.path);
        Spoil(response, fault);
        return fault.kind != Fault::Kind::None && fault.kind != Fault::Kind::Slow;
    }

    void AddRoutes() {
        _http->Get("/generate_204",
                   [](const auto&, auto& response) { response.status = static_cast<int>(Status::NoContent); });
        AddRemoteConfigApi(*_http, options.contentDir / "config" / "remote", options.remoteConfigOverrides);
        _players.emplace(*_http, options.dataDir, options.database, options.clock,
                         PlayerApi::FunctionSettings{.contentDir = options.contentDir,
                                                     .remoteConfigDir = options.contentDir / "config" / "remote",
                                                     .remoteConfigOverrides = options.remoteConfigOverrides,
                                                     .developer = options.developerMode});
        _content.emplace(*_http, options.contentDir);
        _supportLogs.emplace(
            *_http, options.dataDir / "support-logs", PublicUrlOf(options), options.clock,
            SupportLogApi::Players{
                .checkTicket = [this](const std::string& ticket) { return _players->CheckTicket(ticket); },
                .keep =
                    [this](const std::string& token, const std::string& fileName, Engine::DateTime expires,
                           const std::string& player) {
                        _players->KeepUploadGrant(
                            token, fileName, expires, player,
                            {.all = SupportLogApi::MaxOpenGrants, .ofPlayer = SupportLogApi::MaxOpenGrantsPerPlayer});
                    },
                .find = [this](const std::string& token,
                               bool take) { return _players->FindUploadGrant(token, take); }});
        AddRelay();
    }

    /// The relay listens beside the backend and asks it whether a sign-in proves a token that it issued. Rooms live on
    /// the relay that made them, so each region is handed one relay: this one, or the one that the options name.
    void AddRelay() {
        _relay.emplace(RelayOptions{
            .host = options.host,
            .port = options.relayPort,
            .certificate = options.certificate,
            .privateKey = options.privateKey,
            .regions = options.relayRegions,
            .capacity = options.relayCapacity,
            .checkProof =
                [this](const std::string& userId, const std::vector<std::uint8_t>& message, const std::string& proof) {
                    return _players->HoldsRelayProof(userId, message, proof);
                },
            .roundStarted =
                [this](const std::string& roomId, int round, const std::vector<std::string>& racers) {
                    _players->RecordRaceRound(roomId, round, racers);
                }});
        options.relayPort = _relay->Port();
        Engine::Json regions = Engine::Json::object();
        for (const std::string& region : options.relayRegions)
            regions[region] = Engine::Json::array({{{"port", options.relayPort}}});
        for (const auto& [region, address] : options.regionRelays) {
            const auto [host, port] = RelayAddressOf(region, address);
            regions[region] = Engine::Json::array({{{"host", host}, {"port", port}}});
        }
        const Engine::Json list = {{"regions", regions}};
        if (!IsPostgresLocation(options.database)) {
            _http->Get("/relays",
                       [list](const httplib::Request&, httplib::Response& response) { ReplyJson(response, list); });
            return;
        }
        // On a store that several servers share, each region's rooms are held by the relay that the store records for
        // it, the same through every server: the first that came for it, while its server keeps saying so. A relay
        // named for a region takes it, since an operator named it.
        _ownRelay = fmt::format("{}:{}", HostOf(PublicUrlOf(options)), options.relayPort);
        std::map<std::string, std::string> named;
        for (const std::string& region : options.relayRegions)
            _relayClaims[region] = _ownRelay;
        for (const auto& [region, address] : options.regionRelays)
            _relayClaims[region] = named[region] = address;
        _players->HoldRelays(named, true);
        _players->HoldRelays(_relayClaims, false);
        _http->Get("/relays", [this, list](const httplib::Request&, httplib::Response& response) {
            try {
                ReplyJson(response, HeldRelays());
            } catch (const std::exception& error) {
                fmt::print(stderr, "[Server] The relays could not be read from the database: {}\n", error.what());
                ReplyJson(response, list);
            }
        });
        _relayKeeper = std::jthread([this](const std::stop_token& stop) {
            std::mutex mutex;
            std::unique_lock lock(mutex);
            std::condition_variable_any never;
            while (!never.wait_for(lock, stop, RelayKeptEvery, [] { return false; }) && !stop.stop_requested())
                try {
                    _players->HoldRelays(_relayClaims, false);
                } catch (const std::exception& error) {
                    fmt::print(stderr, "[Server] The relays could not be kept in the database: {}\n", error.what());
                }
        });
    }

    /// Every region's relay as the store records it; the one beside this server without a host, as it is reached at
    /// the host that the game reached the server at.
    Engine::Json HeldRelays() {
        Engine::Json regions = Engine::Json::object();
        for (const auto& [region, address] : _players->HoldRelays(_relayClaims, false)) {
            if (address == _ownRelay) {
                regions[region] = Engine::Json::array({{{"port", options.relayPort}}});
                continue;
            }
            try {
                const auto [host, port] = RelayAddressOf(region, address);
                regions[region] = Engine::Json::array({{{"host", host}, {"port", port}}});
            } catch (const std::runtime_error& error) {
                fmt::print(stderr, "[Server] {}\n", error.what()); // an operator's edit
            }
        }
        return {{"regions", regions}};
    }

    std::atomic<bool> _stopped = false;
    std::optional<Engine::Files::TemporaryFolder> _temporaryData;
    std::shared_ptr<const Engine::DataFolderLock> _folderLock;
    std::optional<SntpServer> _time;
    std::unique_ptr<httplib::Server> _http;
    std::optional<PlayerApi> _players;
    std::optional<ContentApi> _content;
    std::optional<SupportLogApi> _supportLogs;
    std::optional<Relay> _relay;
    /// On a store that several servers share: the address of the relay beside this server, as the store records it;
    /// the relay that this server holds each of its regions for; and the thread that says so again and again.
    static constexpr std::chrono::seconds RelayKeptEvery{10};
    std::string _ownRelay;
    std::map<std::string, std::string> _relayClaims;
    std::jthread _relayKeeper;
    std::jthread _listener; // last, so that it has ended before anything it uses goes
};

Backend::Backend(BackendOptions options) : _implementation(std::make_unique<Implementation>(std::move(options))) {}
Backend::~Backend() = default;

int Backend::Port() const {
    return _implementation->options.port;
}

int Backend::RelayPort() const {
    return _implementation->options.relayPort;
}

std::string Backend::Url() const {
    return UrlFor(_implementation->options, _implementation->options.host);
}

std::string Backend::PublicUrl() const {
    return PublicUrlOf(_implementation->options);
}

void Backend::SetFault(Fault fault) {
    _implementation->faults.Set(std::move(fault));
}

} // namespace Server
