#pragma once

#include "engine/core/Runtime.h"
#include "game/backend/BackendCallResult.h"

namespace Vostrelin {
class PlayFabRestHttp;
class UserService;
struct BackendConfig;

using UserDataValues = OrderedMap<std::string, std::string>;

/// The last developer operation that a server started without developer mode refused, for the developer panel to say.
struct DeveloperRefusal final : Engine::System {
    std::string function;
    double at = -Infinity;
};

/// The game's one session with the backend. Every operation logs in first when it must, sharing that login with all
/// others, and starts over once when its credential is refused. Only cancellation is thrown.
class PlayFabSession {
public:
    PlayFabSession(PlayFabRestHttp& http, UserService& userService, const BackendConfig& config)
        : _http(http), _userService(userService), _config(config) {}

    bool IsLoggedIn() const { return !_sessionTicket.empty(); }
    const std::string& PlayFabId() const { return _playFabId; }
    /// The ticket of the login, for the server's own calls outside the player API; empty before a login.
    const std::string& SessionTicket() const { return _sessionTicket; }
    /// The user data to fetch along with every login.
    void SetLoginDataKeys(std::vector<std::string> keys) { _loginDataKeys = std::move(keys); }
    /// What the last login brought, once; then null.
    Json TakeLoginUserData() { return std::exchange(_loginUserData, {}); }
    /// The next operation logs in again.
    void Reset();

    Task<BackendCallResult> PrewarmLoginAsync(CancellationToken ct = {});
    Task<BackendCallResult> GetUserDataAsync(const std::vector<std::string>& keys,
                                             std::optional<int64_t> ifChangedFromDataVersion, CancellationToken ct);
    Task<BackendCallResult> UpdateUserDataAsync(const UserDataValues& data,
                                                const std::vector<std::string>& keysToRemove, CancellationToken ct);
    /// The operator's settings under `keys`, as texts in "Data".
    Task<BackendCallResult> GetTitleDataAsync(const std::vector<std::string>& keys, CancellationToken ct);
    Task<BackendCallResult> GetPhotonAuthenticationTokenAsync(const std::string& appId, CancellationToken ct);
    /// Runs a cloud function.
    Task<BackendCallResult> ExecuteAsync(std::string functionName, Json parameter, BackendTransport transport,
                                         CancellationToken ct);

    /// With the player's id, before those who wait for the login go on.
    Event<const std::string&> LoggedIn;
    /// The server answered that its disk is full, and kept nothing of the call.
    Event<> StorageFull;
    /// Whether an answer is a refusal of developer operations by a server started without developer mode.
    static bool RefusesDeveloper(const BackendCallResult& result);

private:
    enum class Credential { SessionTicket, EntityToken };

    Task<BackendCallResult> CallAsync(std::string path, Json body, Credential credential, CancellationToken ct);
    Task<> RunLoginAsync(CompletionSource<BackendCallResult> source);
    Task<BackendCallResult> LoginAsync();

    PlayFabRestHttp& _http;
    UserService& _userService;
    const BackendConfig& _config;
    std::string _sessionTicket;
    std::string _entityToken;
    std::string _playFabId;
    std::optional<CompletionSource<BackendCallResult>> _login;
    std::vector<std::string> _loginDataKeys;
    Json _loginUserData;
};

} // namespace Vostrelin
