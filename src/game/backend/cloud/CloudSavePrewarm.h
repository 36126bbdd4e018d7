#pragma once

#include "game/common/Game.h"
#include "game/common/IService.h"

namespace Vostrelin {

class PlayFabCloudSaveBackend;
class PlayFabSession;
class UserService;

/// Starts the login early, so that its answer, which brings the synced records, is there when the sync step wants it.
class CloudSavePrewarm final : public IService, public IEssentialService {
public:
    /// The adapter has to exist by then, or the login would not ask for the records.
    CloudSavePrewarm(PlayFabSession& session, UserService& userService, PlayFabCloudSaveBackend&)
        : _session(session), _userService(userService) {}

    Task<> Initialize(CancellationToken ct) override;

    /// Whether the start-up pull will want the login. This launch's settings have not arrived yet, so the previous
    /// launch's decide; a document that cannot be read means no.
    static bool WillRun();

private:
    PlayFabSession& _session;
    UserService& _userService;
};

} // namespace Vostrelin
