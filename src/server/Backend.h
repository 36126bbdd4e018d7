#pragma once

#include "engine/core/DateTime.h"
#include "engine/json/Json.h"
#include "server/Connections.h"
#include "server/Fault.h"
#include "server/relay/Relay.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Server {

struct BackendOptions {
    /// Remote-config documents are served from its "config/remote" folder.
    std::filesystem::path contentDir{};
    /// By key, what is merged over those documents.
    Engine::Json remoteConfigOverrides = Engine::Json::object();
    /// Where the server keeps what it is sent. Empty: a temporary folder that goes with the server.
    std::filesystem::path dataDir{};
    /// The players' store: a "postgresql://" address of a database that several servers share, or, empty, the SQLite
    /// file "players.db" in `dataDir`.
    std::string database{};
    std::string host = "127.0.0.1";
    /// For HTTP (TCP) and time (UDP) alike, so one URL tells a game both. 0 takes a free one.
    int port = 0;
    /// How many connections are served at once, and how slow a client may be.
    ConnectionLimits connections{.threads = 64};
    /// PEM files. With them the server speaks HTTPS, which games demand of any host but loopback.
    std::filesystem::path certificate{};
    std::filesystem::path privateKey{};
    /// Where players reach the server, as the addresses that it hands out begin. Empty: its scheme, host and port,
    /// with the machine's name for a host that stands for every address.
    std::string publicUrl{};
    /// Called from the server's own threads.
    std::function<Engine::DateTime()> clock = Engine::DateTime::SystemUtcNow;
    /// Whether the developers' operations are served: the panel's edits of a player's data, moving the leagues' week.
    bool developerMode = false;
    /// Told, from the server's own threads, why the server has stopped answering: its database is damaged.
    std::function<void(const std::string& why)> stopped = [](const std::string&) {};
    /// The race relay's port, for UDP and for TCP where UDP is blocked; TCP speaks TLS with the certificate. 0 takes a
    /// free one.
    int relayPort = 0;
    /// The regions whose races it relays, first the default.
    std::vector<std::string> relayRegions{"eu"};
    /// By region, the one relay elsewhere that holds the region's rooms, as "host:port"; every server of a deployment
    /// is given the same, so that a room's code leads every player of its region to it. A region named here is no
    /// longer handed the relay beside this server.
    std::map<std::string, std::string> regionRelays{};
    /// How many race connections the relay holds at once; each takes memory from the start.
    std::size_t relayCapacity = RelayOptions{}.capacity;
};

/// The game's backend, on threads of its own: it listens from its construction to its destruction, and needs no
/// running game. The constructor throws when the address cannot be had or the database is damaged; damage found
/// later stops it, and `BackendOptions::stopped` hears why. A relay address that is not "host:port" is refused by the
/// constructor, by name.
///
///     GET  /generate_204           the connectivity probe; like every answer it carries a Date header
///     POST /remote-config          all remote-config documents, by key
///     POST /get-upload-url         a one-time address to PUT a support log to
///     POST /Client/, /CloudScript/ accounts, saves and cloud functions: see `PlayerApi`
///     GET  /content/, /mirror/     the catalogue and the bundles
///     GET  /relays                 the race relay of each region; an entry without a host is on this one
///     UDP                          SNTP
///     UDP and TCP on `RelayPort`   the race relay
class Backend {
public:
    explicit Backend(BackendOptions options);
    ~Backend();

    int Port() const;
    int RelayPort() const;
    /// "http://127.0.0.1:PORT", without a closing slash.
    std::string Url() const;
    /// `BackendOptions::publicUrl`, or what it stands for.
    std::string PublicUrl() const;

    /// Makes the server misbehave until the next call; `SetFault({})` heals it.
    void SetFault(Fault fault);

private:
    class Implementation;
    std::unique_ptr<Implementation> _implementation;
};

} // namespace Server
