#include "game/config/RemoteConfigSnapshot.h"

#include "engine/core/Runtime.h"
#include "game/config/SettingsMap.h"

namespace Vostrelin::RemoteConfigSnapshot {
namespace {

using namespace Engine;

struct Snapshot final : System {
    Json settings; // null until frozen
};

Json& Settings() {
    return GetSystem<Snapshot>().settings;
}

} // namespace

bool IsFrozen() {
    return !Settings().is_null();
}

std::optional<std::string> GetJson(std::string_view key) {
    return SettingsMap::TextOf(Settings(), key);
}

void Freeze(Json settings) {
    if (IsFrozen())
        return Log::Warning("[RemoteConfigSnapshot] Already frozen for this session, ignoring the new config.");
    Settings() = settings.is_null() ? Json::object() : std::move(settings);
}

} // namespace Vostrelin::RemoteConfigSnapshot
