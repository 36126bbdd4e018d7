/*
 * Keeps the login's credentials and sends the game's operations with them. The public operations
 * build a JSON body and go through CallAsync, which first awaits PrewarmLoginAsync and then posts
 * with the session ticket or the entity token. Callers that arrive during a login share it through
 * _login, and a refused credential is cleared and replaced by one further login. ExecuteAsync also
 * unwraps the function's own result and notes refused developer operations.
 */
#include "game/backend/PlayFabSession.h"

#include "game/backend/BackendConfig.h"
#include "game/backend/JsonMembers.h"
#include "game/backend/PlayFabEnvelope.h"
#include "game/backend/PlayFabRestHttp.h"
#include "game/device/user/UserService.h"

namespace Vostrelin {
namespace {

/// The server's answer when its disk is full.
constexpr int HttpStorageFull = 507;

} // namespace

// An empty ticket is what makes IsLoggedIn false. A login under way is left alone, as is the user
// data not yet taken.
void PlayFabSession::Reset() {
    _sessionTicket.clear();
    _entityToken.clear();
    _playFabId.clear();
}

// Answers at once when logged in, joins a login under way, or starts one. The token cancels this
// caller's wait but not the login, which others may be awaiting.
Task<BackendCallResult> PlayFabSession::PrewarmLoginAsync(CancellationToken ct) {
    if (IsLoggedIn()) return TaskFromResult(BackendCallResult{.HttpCode = 200});
    if (_login) return _login->GetTask().WithCancellation(ct);
    // A copy is kept because RunLoginAsync clears _login when it ends, and the task is still
    // needed below.
    const CompletionSource<BackendCallResult> source = _login.emplace();
    RunLoginAsync(source).Forget();
    return source.GetTask().WithCancellation(ct);
}

Task<> PlayFabSession::RunLoginAsync(CompletionSource<BackendCallResult> source) {
    BackendCallResult result;
    try {
        // An exception, such as the one for an empty user id, becomes a failed result, so that the
        // waiters are still answered.
        result = co_await LoginAsync();
    } catch (const std::exception& error) {
        result = {.Status = BackendCallStatus::NetworkError, .Error = error.what()};
    }
    // Cleared before the waiters are answered: one that resumes and asks for a login again must
    // start a new one, not join this finished one.
    _login.reset();
    source.TrySetResult(std::move(result));
}

Task<BackendCallResult> PlayFabSession::LoginAsync() {
    using namespace JsonMembers;
    // Everyone who has deleted their account would otherwise share the account of the empty id.
    if (_userService.UserId().empty()) throw std::logic_error("There is no user to log in");

    Json body = {{"TitleId", _config.titleId},
                 {"CustomId", std::string(BackendConfig::CustomIdPrefix) + _userService.UserId()},
                 {"CreateAccount", true}};
    // Decided before the wait, so that keys set meanwhile do not change how this answer is read.
    const bool wantsData = !_loginDataKeys.empty();
    if (wantsData) body["InfoRequestParameters"] = {{"GetUserData", true}, {"UserDataKeys", _loginDataKeys}};

    const BackendCallResult result = co_await _http.PostAsync("/Client/LoginWithCustomID", DumpJson(body), "", "", {});
    if (result.HttpCode == HttpStorageFull) StorageFull.Raise();
    if (!result.IsOk()) co_return result;
    _sessionTicket = Text(result.Data, "SessionTicket").value_or("");
    _entityToken = Text(Get(result.Data, "EntityToken"), "EntityToken").value_or("");
    _playFabId = Text(result.Data, "PlayFabId").value_or("");
    _loginUserData = wantsData ? Get(result.Data, "InfoResultPayload") : Json();
    // An answer without a ticket is turned into a failure; otherwise CallAsync would go on to post
    // with no credential.
    if (!IsLoggedIn())
        co_return {
            .Status = BackendCallStatus::HttpError, .Error = "LoginWithoutSessionTicket", .HttpCode = result.HttpCode};
    LoggedIn.Raise(_playFabId);
    co_return result;
}

// Sends at most twice. If the first post gives AuthError, the credentials are cleared, the loop
// logs in again and posts the same body; a second AuthError goes to the caller. Other failures are
// returned without a retry.
Task<BackendCallResult> PlayFabSession::CallAsync(std::string path, Json body, Credential credential,
                                                  CancellationToken ct) {
    const bool usesTicket = credential == Credential::SessionTicket;
    for (bool isRetry = false;; isRetry = true) {
        if (const BackendCallResult login = co_await PrewarmLoginAsync(ct); !login.IsOk()) co_return login;
        // The credential is read inside the loop, after the login, so the second round sends the
        // new one.
        const BackendCallResult result =
            co_await _http.PostAsync(path, DumpJson(body), usesTicket ? "X-Authorization" : "X-EntityToken",
                                     usesTicket ? _sessionTicket : _entityToken, ct);
        if (result.HttpCode == HttpStorageFull) StorageFull.Raise();
        if (result.Status != BackendCallStatus::AuthError || isRetry) co_return result;
        Reset();
    }
}

Task<BackendCallResult> PlayFabSession::GetUserDataAsync(const std::vector<std::string>& keys,
                                                         std::optional<int64_t> ifChangedFromDataVersion,
                                                         CancellationToken ct) {
    Json body = {{"Keys", keys}};
    if (ifChangedFromDataVersion) body["IfChangedFromDataVersion"] = *ifChangedFromDataVersion;
    return CallAsync("/Client/GetUserData", body, Credential::SessionTicket, ct);
}

Task<BackendCallResult> PlayFabSession::UpdateUserDataAsync(const UserDataValues& data,
                                                            const std::vector<std::string>& keysToRemove,
                                                            CancellationToken ct) {
    Json body = {{"Permission", "Private"}};
    // Empty parts are left out of the request instead of being sent as empty values.
    if (!data.empty()) body["Data"] = ToJson(data);
    if (!keysToRemove.empty()) body["KeysToRemove"] = keysToRemove;
    return CallAsync("/Client/UpdateUserData", body, Credential::SessionTicket, ct);
}

Task<BackendCallResult> PlayFabSession::GetTitleDataAsync(const std::vector<std::string>& keys, CancellationToken ct) {
    return CallAsync("/Client/GetTitleData", {{"Keys", keys}}, Credential::SessionTicket, ct);
}

Task<BackendCallResult> PlayFabSession::GetPhotonAuthenticationTokenAsync(const std::string& appId,
                                                                          CancellationToken ct) {
    return CallAsync("/Client/GetPhotonAuthenticationToken", {{"PhotonApplicationId", appId}},
                     Credential::SessionTicket, ct);
}

// The transport decides path and credential together: CloudScript goes with the session ticket,
// Function with the entity token.
Task<BackendCallResult> PlayFabSession::ExecuteAsync(std::string functionName, Json parameter,
                                                     BackendTransport transport, CancellationToken ct) {
    const bool isScript = transport == BackendTransport::CloudScript;
    Json body = {{"FunctionName", functionName}, {"FunctionParameter", parameter}};
    if (isScript) body["RevisionSelection"] = "Live";
    body["GeneratePlayStreamEvent"] = false;
    // CallAsync has done its retry by the time the result is unwrapped, so a function's own error
    // does not cause a new login.
    BackendCallResult result = PlayFabEnvelope::UnwrapFunctionResult(
        co_await CallAsync(isScript ? "/Client/ExecuteCloudScript" : "/CloudScript/ExecuteFunction", body,
                           isScript ? Credential::SessionTicket : Credential::EntityToken, ct));
    if (RefusesDeveloper(result)) {
        Log::Warning("[Backend] {}: the server refuses developer operations unless it was started with --dev",
                     functionName);
        // Just the latest refusal is kept, and the caller still receives the result unchanged.
        DeveloperRefusal& refusal = Engine::GetSystem<DeveloperRefusal>();
        refusal.function = functionName;
        refusal.at = Time::RealtimeSinceStartup();
    }
    co_return result;
}

// The first form relies on UnwrapFunctionResult putting the error's name in front:
// "DeveloperModeOff" with message "x" arrives as "DeveloperModeOff: x".
bool PlayFabSession::RefusesDeveloper(const BackendCallResult& result) {
    // A function of developers only is refused before it runs; a function that also serves players refuses its
    // developer operations in its own answer.
    if (result.Status == BackendCallStatus::ScriptError) return result.Error.starts_with("DeveloperModeOff");
    if (!result.IsOk() || !result.Data.is_object()) return false;
    const std::string error = JsonMembers::Text(result.Data, "error").value_or("");
    return error == "developer_only" || error == "dev_tools_off";
}

} // namespace Vostrelin
