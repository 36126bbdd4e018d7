#include "app/GameHost.h"

#include "engine/core/Build.h"
#include "engine/net/Url.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/Files.h"
#include "server/Backend.h"
#include "server/players/Database.h"

namespace App {

using namespace Engine;

namespace {

/// Refuses a server that the game could never speak to, before anything starts waiting on it.
void CheckServerUrl(const std::string& text) {
    const std::optional<Url> url = Url::Parse(text);
    if (url && !url->host.empty() && (url->scheme == "https" || (url->scheme == "http" && url->IsLoopback()))) return;
    throw std::invalid_argument(fmt::format("The server's URL \"{}\" cannot be used: the game speaks https://HOST, "
                                            "or plain http:// to this machine only, such as http://127.0.0.1:7350.",
                                            text));
}

} // namespace

GameHost::GameHost(HostOptions options) : _options(std::move(options)) {
    RuntimeOptions& runtime = _options.runtime;
    if (!runtime.clock) runtime.clock = std::make_shared<Clock>(Clock::Kind::Virtual);
    if (runtime.contentDir.empty()) runtime.contentDir = Build::SourceDir() / "content";
    if (!runtime.dataDir.empty()) {
        Files::PrepareDataFolder(runtime.dataDir, "game");
        _folderLock = DataFolderLock::Hold(runtime.dataDir);
    }
    if (!_options.serverUrl.empty()) {
        CheckServerUrl(_options.serverUrl);
        return;
    }

    Server::BackendOptions server;
    server.contentDir = runtime.contentDir;
    if (!runtime.dataDir.empty()) server.dataDir = runtime.dataDir / "server";
    server.clock = [clock = runtime.clock] { return DateTime(clock->UtcTicks()); };
    server.remoteConfigOverrides = _options.remoteConfig;
    // A game with developer features may test them on its own server.
    server.developerMode = runtime.development;
    // It relays the races of this game and of the few that join them, not a region's.
    server.relayCapacity = 64;
    try {
        _server = std::make_unique<Server::Backend>(std::move(server));
    } catch (const Server::DatabaseFull&) {
        // The database's own message names a file inside the folder, which is the player's business only as a folder.
        throw std::runtime_error(Application::FullDiskText(runtime.dataDir));
    }
    _options.serverUrl = _server->Url();
}

GameHost::~GameHost() = default;

Vostrelin::GameInstance& GameHost::Start() {
    _game.reset();
    _game = std::make_unique<Vostrelin::GameInstance>(_options.runtime, _options.serverUrl);
    // A restarted game must not roll the same dice again.
    ++_options.runtime.seed;
    return *_game;
}

void GameHost::Quit() {
    if (_game) _game->AnnounceQuit();
    _game.reset();
}

Vostrelin::GameInstance& GameHost::Game() const {
    if (!_game) throw std::logic_error("No game is running.");
    return *_game;
}

} // namespace App
