#include "game/saving/PrefsHooks.h"

#include "engine/core/Runtime.h"

namespace Vostrelin::PrefsHooks {
namespace {

struct Registry final : Engine::System {
    std::set<std::string> readKeys;
    std::map<std::string, Loader> loaders;
};

std::set<std::string>& ReadKeys() {
    return Engine::GetSystem<Registry>().readKeys;
}

} // namespace

void NotifyRead(std::string_view key) {
    ReadKeys().emplace(key);
}
std::set<std::string> ReadKeysSnapshot() {
    return ReadKeys();
}
void Reset() {
    ReadKeys().clear();
}

void DeclareRecord(const std::string& key, Loader loader) {
    Engine::GetSystem<Registry>().loaders[key] = loader;
}

void LoadAsDeclared(const std::string& key, const Engine::Json& json) {
    const auto& loaders = Engine::GetSystem<Registry>().loaders;
    if (const auto found = loaders.find(key); found != loaders.end()) found->second(json);
}

} // namespace Vostrelin::PrefsHooks
