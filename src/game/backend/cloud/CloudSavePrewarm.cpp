/*
 * Decides from settings already on the device whether the start-up pull will need a login, and if
 * so starts one without waiting for it.
 */
#include "game/backend/cloud/CloudSavePrewarm.h"

#include "game/backend/PlayFabSession.h"
#include "game/backend/cloud/CloudSaveConfig.h"
#include "game/config/FallbackConfig.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/config/RemoteConfigLoader.h"
#include "game/config/SettingsMap.h"
#include "game/device/user/UserService.h"

namespace Vostrelin {

bool CloudSavePrewarm::WillRun() {
    try {
        // The cached remote settings come first, and the built-in fallback serves only when they
        // lack the record.
        const std::string text =
            SettingsMap::TextOf(RemoteConfigLoader::ReadCachedSettings(), RemoteConfigKeys::CloudSave)
                .value_or(FallbackConfig::GetJson(RemoteConfigKeys::CloudSave, "{}"));
        const CloudSaveRemoteConfig config =
            text.empty() ? CloudSaveRemoteConfig{} : FromJsonText<CloudSaveRemoteConfig>(text);
        return CloudSaveDevMode::Apply(config, "").Mode() == CloudSaveMode::PlayFab;
    } catch (const JsonError&) {
        return false;
    }
}

Task<> CloudSavePrewarm::Initialize(CancellationToken) {
    // Needs a stored user id. Initialize returns at once, so a slow login does not hold up the
    // start.
    if (!_userService.UserId().empty() && WillRun()) _session.PrewarmLoginAsync().Forget();
    return {};
}

} // namespace Vostrelin
