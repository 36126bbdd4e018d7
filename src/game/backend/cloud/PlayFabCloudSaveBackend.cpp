/*
 * Carries pulls, writes and removals over the PlayFab session and turns its answers into typed
 * results. The constructor names the synced keys as the data a login should bring along. A pull
 * without a known version tries that login data first and sends a request of its own only when
 * there is none.
 */
#include "game/backend/cloud/PlayFabCloudSaveBackend.h"

#include "game/backend/JsonMembers.h"
#include "game/backend/cloud/CloudSaveKeys.h"

namespace Vostrelin {
namespace {

using namespace JsonMembers;

CloudPushResult PushResultOf(const BackendCallResult& result) {
    if (!result.IsOk()) return CloudPushResult::Failed(result.Status, result.Error, result.HttpCode);
    return CloudPushResult::Ok(PlayFabCloudSaveBackend::ReadVersion(result.Data));
}

} // namespace

CloudPullResult CloudPullResult::Ok(UserDataValues values, int64_t dataVersion) {
    return {.Values = std::move(values), .DataVersion = dataVersion};
}

CloudPullResult CloudPullResult::Failed(BackendCallStatus status, std::optional<std::string> error) {
    return {.Status = status, .Error = std::move(error)};
}

CloudPushResult CloudPushResult::Ok(int64_t dataVersion) {
    return {.DataVersion = dataVersion};
}

CloudPushResult CloudPushResult::Failed(BackendCallStatus status, std::optional<std::string> error, int64_t httpCode) {
    return {.Status = status, .Error = std::move(error), .HttpCode = httpCode};
}

PlayFabCloudSaveBackend::PlayFabCloudSaveBackend(PlayFabSession& session) : _session(session) {
    session.SetLoginDataKeys(CloudSaveKeys::All());
}

UserDataValues PlayFabCloudSaveBackend::ReadValues(const Json& data) {
    UserDataValues values;
    if (!data.is_object()) return values;
    // An entry without a text value is left out, so callers see it as a record the server does not
    // have.
    for (const auto& entry : data.items())
        if (auto value = Text(entry.value(), "Value")) values[entry.key()] = std::move(*value);
    return values;
}

int64_t PlayFabCloudSaveBackend::ReadVersion(const Json& data) {
    // -1 stands for an unknown version; the check before a push then pulls without a condition.
    return Integer(data, "DataVersion").value_or(-1);
}

std::optional<CloudPullResult> PlayFabCloudSaveBackend::TakeLoginAnswer() {
    const Json answer = _session.TakeLoginUserData();
    const Json& entries = Get(answer, "UserData");
    // No object means that the login brought no data and the caller must ask the server. An empty
    // object is a real answer: a player with no records.
    if (!entries.is_object()) return std::nullopt;
    return CloudPullResult::Ok(ReadValues(entries), Integer(answer, "UserDataVersion").value_or(-1));
}

Task<CloudPullResult> PlayFabCloudSaveBackend::PullAsync(std::vector<std::string> keys,
                                                         std::optional<int64_t> ifChangedFromDataVersion,
                                                         CancellationToken ct) {
    // A caller that gives a version wants what changed since then, which takes a fresh request and
    // not the data of an earlier login.
    if (!ifChangedFromDataVersion)
        if (auto answer = TakeLoginAnswer()) co_return std::move(*answer);
    if (!_session.IsLoggedIn()) {
        const BackendCallResult login = co_await _session.PrewarmLoginAsync(ct);
        if (!login.IsOk()) co_return CloudPullResult::Failed(login.Status, login.Error);
        // Tried again, because the login just made may have brought the records and saves a second
        // request.
        if (!ifChangedFromDataVersion)
            if (auto answer = TakeLoginAnswer()) co_return std::move(*answer);
    }

    const BackendCallResult result = co_await _session.GetUserDataAsync(keys, ifChangedFromDataVersion, ct);
    if (!result.IsOk()) co_return CloudPullResult::Failed(result.Status, result.Error);
    const Json& entries = Get(result.Data, "Data");
    // Reported as a failure, since an empty result would look like a server that holds no records.
    if (!entries.is_object()) co_return CloudPullResult::Failed(BackendCallStatus::HttpError, NoDataInAnswer);
    co_return CloudPullResult::Ok(ReadValues(entries), ReadVersion(result.Data));
}

Task<CloudPushResult> PlayFabCloudSaveBackend::PushAsync(UserDataValues values, CancellationToken ct) {
    // One session call serves both ways: here the list of keys to remove is empty, in RemoveAsync
    // the values are.
    co_return PushResultOf(co_await _session.UpdateUserDataAsync(values, {}, ct));
}

Task<CloudPushResult> PlayFabCloudSaveBackend::RemoveAsync(std::vector<std::string> keys, CancellationToken ct) {
    co_return PushResultOf(co_await _session.UpdateUserDataAsync({}, keys, ct));
}

} // namespace Vostrelin
