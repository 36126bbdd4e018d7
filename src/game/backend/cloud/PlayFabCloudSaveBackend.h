#pragma once

#include "game/backend/PlayFabSession.h"

namespace Vostrelin {

/// What a read of the player's entries brought.
struct CloudPullResult {
    BackendCallStatus Status = BackendCallStatus::Ok;
    /// The session's text of a failure.
    std::optional<std::string> Error;
    /// A key that the backend does not hold is absent; empty after a failure.
    UserDataValues Values{};
    /// -1 when the answer had none, and after a failure.
    int64_t DataVersion = -1;

    static CloudPullResult Ok(UserDataValues values, int64_t dataVersion);
    static CloudPullResult Failed(BackendCallStatus status, std::optional<std::string> error);
};

/// How a write or a removal of the player's entries went.
struct CloudPushResult {
    static constexpr int HttpOk = 200;
    static constexpr int HttpBadRequest = 400;

    BackendCallStatus Status = BackendCallStatus::Ok;
    std::optional<std::string> Error;
    /// The version after the write; -1 after a failure or when the answer had none.
    int64_t DataVersion = -1;
    int64_t HttpCode = HttpOk;

    static CloudPushResult Ok(int64_t dataVersion);
    static CloudPushResult Failed(BackendCallStatus status, std::optional<std::string> error, int64_t httpCode);

    /// The backend will not store this content, however often it is sent: not a failure of the transport, the login
    /// or the rate.
    bool IsRefusal() const { return Status == BackendCallStatus::HttpError && HttpCode == HttpBadRequest; }
};

/// The player's entries on the backend, as the cloud save sees them. Failures of the backend and the network come back
/// as results; a cancellation and a fault of the program leave as exceptions.
class PlayFabCloudSaveBackend {
public:
    /// The error of a successful answer without its "Data".
    static constexpr const char* NoDataInAnswer = "NoDataInAnswer";

    /// From now on, every login brings the synced entries along.
    explicit PlayFabCloudSaveBackend(PlayFabSession& session);

    /// With a version, only what has changed since. Without, a login's answer serves once in place of a request.
    Task<CloudPullResult> PullAsync(std::vector<std::string> keys, std::optional<int64_t> ifChangedFromDataVersion,
                                    CancellationToken ct);
    Task<CloudPushResult> PushAsync(UserDataValues values, CancellationToken ct);
    Task<CloudPushResult> RemoveAsync(std::vector<std::string> keys, CancellationToken ct);

    /// Each member's "Value" text, under the member's name; members without one are left out.
    static UserDataValues ReadValues(const Json& data);
    /// The answer's "DataVersion"; -1 without one.
    static int64_t ReadVersion(const Json& data);

private:
    /// The login's own answer, once after each login; nothing when it brought no entries.
    std::optional<CloudPullResult> TakeLoginAnswer();

    PlayFabSession& _session;
};

} // namespace Vostrelin
