/*
 * Keeps one settings value and its origin in a runtime system and answers key lookups from it. A
 * null value is the only mark of "not yet frozen", so there is no separate flag to keep in step.
 */
#include "game/config/RemoteConfigSnapshot.h"

#include "engine/core/Runtime.h"
#include "game/config/SettingsMap.h"

namespace Vostrelin::RemoteConfigSnapshot {
namespace {

using namespace Engine;

struct Snapshot final : System {
    Json settings; // null until frozen
    std::string source = "the remote config";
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

void Freeze(Json settings, std::string source) {
    if (IsFrozen())
        return Log::Warning("[RemoteConfigSnapshot] Already frozen for this session, ignoring the new config.");
    // A null argument is stored as an empty object; kept as null, it would leave IsFrozen false
    // and let a later call replace the settings.
    Settings() = settings.is_null() ? Json::object() : std::move(settings);
    GetSystem<Snapshot>().source = std::move(source);
}

const std::string& Source() {
    return GetSystem<Snapshot>().source;
}

} // namespace Vostrelin::RemoteConfigSnapshot
