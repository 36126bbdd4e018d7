#include "game/backend/cloud/CloudSavePrewarm.h"

#include "game/backend/PlayFabSession.h"
#include "game/backend/cloud/CloudSaveConfig.h"
#include "game/config/FallbackConfig.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/config/RemoteConfigLoader.h"

namespace Vostrelin {
namespace {

/// This launch's settings have not arrived yet, so the previous launch's decide.
bool WillRun() {
    try {
        const Json cached = RemoteConfigLoader::ReadCachedSettings();
        const Json config = cached.contains(RemoteConfigKeys::CloudSave)
                                ? cached[RemoteConfigKeys::CloudSave]
                                : ParseJson(FallbackConfig::GetJson(RemoteConfigKeys::CloudSave, "{}"));
        return FromJson<CloudSaveRemoteConfig>(config).Mode() == CloudSaveMode::PlayFab;
    } catch (const JsonError&) {
        return false;
    }
}

} // namespace

Task<> CloudSavePrewarm::Initialize(CancellationToken) {
    if (WillRun()) _session.PrewarmLoginAsync().Forget();
    return {};
}

} // namespace Vostrelin
