#pragma once

#include "engine/core/DateTime.h"
#include "engine/json/Json.h"
#include "server/Fault.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Server {

struct BackendOptions {
    /// Remote-config documents are served from its "config/remote" folder.
    std::filesystem::path contentDir{};
    /// By key, what is merged over those documents.
    Engine::Json remoteConfigOverrides = Engine::Json::object();
    /// Where the server keeps what it is sent. Empty: a temporary folder that goes with the server.
    std::filesystem::path dataDir{};
    std::string host = "127.0.0.1";
    /// For HTTP (TCP) and time (UDP) alike, so one URL tells a game both. 0 takes a free one.
    int port = 0;
    int workerThreads = 4;
    /// PEM files. With them the server speaks HTTPS, which games demand of any host but loopback.
    std::filesystem::path certificate{};
    std::filesystem::path privateKey{};
    /// Called from the server's own threads.
    std::function<Engine::DateTime()> clock = Engine::DateTime::SystemUtcNow;
    /// Whether the developer panel's functions, which change a player's data as an operator would, are served.
    bool developerMode = false;
};

/// The game's backend, on threads of its own: it listens from its construction to its destruction, and needs no
/// running game. The constructor throws when the address cannot be had.
///
///     GET  /generate_204           the connectivity probe; like every answer it carries a Date header
///     POST /remote-config          all remote-config documents, by key
///     POST /get-upload-url         a one-time address to PUT a support log to
///     POST /Client/, /CloudScript/ accounts, saves and cloud functions: see `PlayerApi`
///     GET  /content/, /mirror/     the catalogue and the bundles
///     UDP                          SNTP
class Backend {
public:
    explicit Backend(BackendOptions options);
    ~Backend();

    int Port() const;
    /// "http://127.0.0.1:PORT", without a closing slash.
    std::string Url() const;

    /// Makes the server misbehave until the next call; `SetFault({})` heals it.
    void SetFault(Fault fault);

private:
    class Implementation;
    std::unique_ptr<Implementation> _implementation;
};

} // namespace Server
