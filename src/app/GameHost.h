#pragma once

#include "game/boot/GameInstance.h"

#include <memory>
#include <string>

namespace Engine {
class DataFolderLock;
}

namespace Server {
class Backend;
}

namespace App {

struct HostOptions {
    Engine::RuntimeOptions runtime;
    /// Empty: a server of the game's own, on loopback.
    std::string serverUrl;
    /// By key, what that own server merges over the content's remote documents.
    Engine::Json remoteConfig = Engine::Json::object();
};

/// A game together with its embedded server and their one clock. The game can be ended and started again on the
/// same data, as on a device; the server and the clock run on. Its data folder is its own from the start to the end:
/// the host refuses, naming the folder, one that a game in another process holds, and one that cannot be made or
/// written, saying why.
class GameHost {
public:
    explicit GameHost(HostOptions options);
    ~GameHost();

    /// Starts a game at its boot scene. One that is still running is ended first, as if killed.
    Vostrelin::GameInstance& Start();
    /// Ends the game in order, as closing its window does.
    void Quit();
    /// Ends the game without warning, as a kill does.
    void Kill() { _game.reset(); }

    Vostrelin::GameInstance& Game() const;
    /// Null when the game uses a server elsewhere.
    Server::Backend* EmbeddedServer() const { return _server.get(); }

private:
    HostOptions _options;
    /// Taken before the embedded server opens anything there, and let go after it has closed.
    std::shared_ptr<const Engine::DataFolderLock> _folderLock;
    std::unique_ptr<Server::Backend> _server;
    std::unique_ptr<Vostrelin::GameInstance> _game;
};

} // namespace App
