#pragma once

#include "game/backend/PlayFabSession.h"

namespace Vostrelin {

struct CloudPullResult {
    BackendCallStatus Status = BackendCallStatus::Ok;
    UserDataValues Values{};
    int64_t DataVersion = -1;
};

struct CloudPushResult {
    BackendCallStatus Status = BackendCallStatus::Ok;
    int64_t DataVersion = -1;
    /// The backend will not store this content, however often it is sent.
    bool IsRefusal = false;
};

/// The player's entries on the backend, as the cloud save sees them.
class PlayFabCloudSaveBackend {
public:
    /// From now on, every login brings the synced entries along.
    explicit PlayFabCloudSaveBackend(PlayFabSession& session);

    /// With a version, only what has changed since. Without, a login's answer serves once in place of a request.
    Task<CloudPullResult> PullAsync(std::vector<std::string> keys, std::optional<int64_t> ifChangedFromDataVersion,
                                    CancellationToken ct);
    Task<CloudPushResult> PushAsync(UserDataValues values, CancellationToken ct);
    Task<CloudPushResult> RemoveAsync(std::vector<std::string> keys, CancellationToken ct);

private:
    PlayFabSession& _session;
};

} // namespace Vostrelin
