#include "game/saving/PrefsHooks.h"

#include "engine/core/Runtime.h"

namespace Vostrelin::PrefsHooks {
namespace {

struct Registry final : Engine::System {
    std::set<std::string> readKeys;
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

} // namespace Vostrelin::PrefsHooks
