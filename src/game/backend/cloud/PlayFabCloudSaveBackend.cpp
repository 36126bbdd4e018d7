#include "game/backend/cloud/PlayFabCloudSaveBackend.h"

#include "game/backend/JsonMembers.h"
#include "game/backend/cloud/CloudSaveKeys.h"

namespace Vostrelin {
namespace {

using namespace JsonMembers;

constexpr int HttpBadRequest = 400;

std::optional<CloudPullResult> ReadPull(const Json& answer, const char* entriesName, const char* versionName) {
    const Json& entries = Get(answer, entriesName);
    if (!entries.is_object()) return std::nullopt;
    CloudPullResult pull{.DataVersion = Integer(answer, versionName).value_or(-1)};
    for (const auto& entry : entries.items())
        if (const auto value = Text(entry.value(), "Value")) pull.Values[entry.key()] = *value;
    return pull;
}

CloudPushResult ReadPush(const BackendCallResult& result) {
    return {.Status = result.Status,
            .DataVersion = Integer(result.Data, "DataVersion").value_or(-1),
            .IsRefusal = result.Status == BackendCallStatus::HttpError && result.HttpCode == HttpBadRequest};
}

} // namespace

PlayFabCloudSaveBackend::PlayFabCloudSaveBackend(PlayFabSession& session) : _session(session) {
    session.SetLoginDataKeys(CloudSaveKeys::All());
}

Task<CloudPullResult> PlayFabCloudSaveBackend::PullAsync(std::vector<std::string> keys,
                                                         std::optional<int64_t> ifChangedFromDataVersion,
                                                         CancellationToken ct) {
    if (const BackendCallResult login = co_await _session.PrewarmLoginAsync(ct); !login.IsOk())
        co_return {.Status = login.Status};
    if (!ifChangedFromDataVersion)
        if (const auto pull = ReadPull(_session.TakeLoginUserData(), "UserData", "UserDataVersion")) co_return *pull;

    const BackendCallResult result = co_await _session.GetUserDataAsync(keys, ifChangedFromDataVersion, ct);
    if (!result.IsOk()) co_return {.Status = result.Status};
    co_return ReadPull(result.Data, "Data", "DataVersion")
        .value_or(CloudPullResult{.Status = BackendCallStatus::HttpError});
}

Task<CloudPushResult> PlayFabCloudSaveBackend::PushAsync(UserDataValues values, CancellationToken ct) {
    co_return ReadPush(co_await _session.UpdateUserDataAsync(values, {}, ct));
}

Task<CloudPushResult> PlayFabCloudSaveBackend::RemoveAsync(std::vector<std::string> keys, CancellationToken ct) {
    co_return ReadPush(co_await _session.UpdateUserDataAsync({}, keys, ct));
}

} // namespace Vostrelin
