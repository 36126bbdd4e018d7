/*
 * Keeps the table of cloud functions by name, runs one inside a transaction, and reads the JSON
 * files that they depend on. Functions register themselves during static initialisation; a caller
 * then finds one by name and hands it to the runner with its call.
 */
#include "server/players/CloudFunction.h"

#include "engine/json/Json.h"
#include "engine/platform/Files.h"

#include <fmt/format.h>

namespace Server {
namespace {

/// Filled before `main`, and only read from then on.
std::map<std::string, FoundFunction>& Registry() {
    // Made at the first call, so registration works in whatever order the source files are
    // initialised.
    static std::map<std::string, FoundFunction> functions;
    return functions;
}

} // namespace

// False when the name is taken, and the earlier function stays. Developer functions share the
// table, so a name belongs to one kind only.
bool RegisterCloudFunction(std::string name, CloudFunction function) {
    return Registry().emplace(std::move(name), FoundFunction{function, false}).second;
}

bool RegisterDeveloperFunction(std::string name, CloudFunction function) {
    return Registry().emplace(std::move(name), FoundFunction{function, true}).second;
}

FoundFunction FindCloudFunction(const std::string& name) {
    const auto found = Registry().find(name);
    return found == Registry().end() ? FoundFunction{} : found->second;
}

Engine::Json RunCloudFunction(CloudFunction function, const FunctionCall& call) {
    Engine::Json result;
    call.database.Transact([&] {
        // The lock comes before the function reads anything, so that calls for one player take
        // turns. A rerun assigns `result` afresh.
        call.players.Lock(call.playerId);
        result = function(call);
    });
    return result;
}

Engine::Json ReadRemoteConfig(const FunctionCall& call, const std::string& key) {
    const std::filesystem::path file = call.remoteConfigDir / (key + ".json");
    const std::optional<std::string> text = Engine::Files::Read(file);
    Engine::Json document = text ? Engine::ParseJson(*text, file.string()) : Engine::Json();
    // A merge patch: over {"a":1,"b":2}, the override {"b":null,"c":3} gives {"a":1,"c":3}. An
    // override can also make a document that has no file.
    if (const auto found = call.remoteConfigOverrides.find(key); found != call.remoteConfigOverrides.end())
        document.merge_patch(*found);
    return document;
}

Engine::Json ReadOperatorFile(const std::filesystem::path& file) {
    Engine::Json document = Engine::ParseJson(Engine::Files::Read(file).value_or("{}"), file.string());
    // Read by its keys: a list or a text would pass for one whose keys are its positions, or for an empty one.
    if (!document.is_object())
        throw Engine::JsonError(fmt::format("{}: the operator's file holds {}, where one object of keys belongs",
                                            file.string(), document.type_name()));
    return document;
}

} // namespace Server
