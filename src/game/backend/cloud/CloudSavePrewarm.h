#pragma once

#include "game/common/Game.h"
#include "game/common/IService.h"

namespace Vostrelin {

class PlayFabCloudSaveBackend;
class PlayFabSession;

/// Starts the login early, so that its answer, which brings the synced records, is there when the sync step wants it.
class CloudSavePrewarm final : public IService, public IEssentialService {
public:
    /// The adapter has to exist by then, or the login would not ask for the records.
    CloudSavePrewarm(PlayFabSession& session, PlayFabCloudSaveBackend&) : _session(session) {}

    Task<> Initialize(CancellationToken ct) override;

private:
    PlayFabSession& _session;
};

} // namespace Vostrelin
