/*
 * Picks the text of a remote-config key from the session's settings first and from the shipped
 * documents second. The freeze switches the first source: from then on a key that the snapshot
 * lacks goes to the shipped document, even when the service has since received it.
 */
#include "game/config/FallbackRemoteConfigProvider.h"

#include "game/config/FallbackConfig.h"
#include "game/config/RemoteConfigSnapshot.h"
#include "game/config/SettingsMap.h"
#include "sdk/config/IRemoteConfigClient.h"

namespace Vostrelin::FallbackRemoteConfigProvider {

std::string GetJson(std::string_view key) {
    const auto text = RemoteConfigSnapshot::IsFrozen() ? RemoteConfigSnapshot::GetJson(key)
                                                       : SettingsMap::TextOf(Sdk::RemoteConfig().Settings(), key);
    return text ? *text : FallbackConfig::GetJson(key, "{}");
}

std::string BuiltInJson(std::string_view key) {
    return FallbackConfig::GetJson(key, "{}");
}

std::string SourceName() {
    return RemoteConfigSnapshot::IsFrozen() ? RemoteConfigSnapshot::Source() : "the remote config";
}

} // namespace Vostrelin::FallbackRemoteConfigProvider
