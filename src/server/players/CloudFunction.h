#pragma once

#include "server/players/PlayerStore.h"
#include "server/players/Sessions.h"

namespace Server {

/// What a cloud function may use. It runs within one transaction, which has locked the caller's account row: when it
/// throws, it has changed nothing. Where writers run beside each other, it locks the key (`Database::Lock`) of
/// whatever it changes that other players share before it reads that, so that calls of different players and groups
/// run side by side, and those that touch the same take turns over it.
struct FunctionCall {
    const std::string& playerId;
    const Engine::Json& parameter;
    Engine::DateTime now;
    /// Where the operator keeps files.
    const std::filesystem::path& dataDir;
    Database& database;
    PlayerStore& players;
    Sessions& sessions;
    /// The server was started for developers, and serves their operations.
    bool developer = false;
    /// Where the games' remote-config documents are, and what is merged over them.
    const std::filesystem::path& remoteConfigDir;
    const Engine::Json& remoteConfigOverrides;
    /// The game's content, which the server also hands out.
    std::filesystem::path contentDir{};
};

using CloudFunction = Engine::Json (*)(const FunctionCall&);

/// A function is one file in "functions", which calls this to initialise a constant.
bool RegisterCloudFunction(std::string name, CloudFunction function);
/// A developer's function, served only by a server started in developer mode.
bool RegisterDeveloperFunction(std::string name, CloudFunction function);

struct FoundFunction {
    CloudFunction function = nullptr;
    bool developerOnly = false;
};
/// Empty for an unknown name.
FoundFunction FindCloudFunction(const std::string& name);

/// Runs `function` for the call's player in a transaction of its own on `call.database` (a part of the one around it,
/// where there is one), having locked the player's row, and runs it again as a whole when it collided with another.
Engine::Json RunCloudFunction(CloudFunction function, const FunctionCall& call);

/// The remote-config document of `key` as the games are sent it now; null when there is none.
Engine::Json ReadRemoteConfig(const FunctionCall& call, const std::string& key);

/// An operator's JSON file as it is now; an empty object when there is none. Throws a `JsonError` for one that is no
/// JSON, or no object.
Engine::Json ReadOperatorFile(const std::filesystem::path& file);

} // namespace Server
