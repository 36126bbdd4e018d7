#include "server/players/PlayerApi.h"

#include "engine/json/Fields.h"
#include "server/players/ApiError.h"
#include "server/players/CloudFunction.h"

#include <httplib.h>

namespace Server {
namespace {

using namespace Engine;
using Kind = Sessions::Kind;

constexpr size_t MaxCustomIdBytes = 100;
/// Reading an object takes time by the square of its members, and no honest request comes near this many.
constexpr int MaxJsonItems = 10'000;

struct InfoRequest {
    bool GetUserData = false;
    std::vector<std::string> UserDataKeys;

    void Describe(Fields& f) {
        f("GetUserData", GetUserData);
        f("UserDataKeys", UserDataKeys);
    }
};

/// Counts the commas outside strings.
bool HasTooManyItems(std::string_view json) {
    int items = 0;
    bool inString = false;
    for (size_t i = 0; i < json.size(); ++i) {
        if (json[i] == '\\')
            ++i;
        else if (json[i] == '"')
            inString = !inString;
        else if (json[i] == '/' && !inString)
            return true; // a comment could hide a quote
        else if (json[i] == ',' && !inString)
            ++items;
    }
    return items > MaxJsonItems;
}

Json ScriptError(const std::string& name, std::string_view error, std::string_view message) {
    return {{"FunctionName", name}, {"Error", {{"Error", error}, {"Message", message}}}};
}

} // namespace

/// The members of all requests; each endpoint reads its own.
struct PlayerApi::Request {
    std::string CustomId;
    bool CreateAccount = false;
    InfoRequest InfoRequestParameters;
    std::vector<std::string> Keys;
    int64_t IfChangedFromDataVersion = -1;
    std::map<std::string, std::string> Data;
    std::vector<std::string> KeysToRemove;
    std::string FunctionName;
    Json FunctionParameter;
    /// The caller's, not sent but seen.
    std::string address;

    void Describe(Fields& f) {
        f("CustomId", CustomId);
        f("CreateAccount", CreateAccount);
        f("InfoRequestParameters", InfoRequestParameters);
        f("Keys", Keys);
        f("IfChangedFromDataVersion", IfChangedFromDataVersion);
        f("Data", Data);
        f("KeysToRemove", KeysToRemove);
        f("FunctionName", FunctionName);
        f("FunctionParameter", FunctionParameter);
    }
};

PlayerApi::PlayerApi(httplib::Server& http, std::filesystem::path dataDir, std::function<DateTime()> clock,
                     bool developerMode)
    : _dataDir(std::move(dataDir)), _clock(std::move(clock)), _developerMode(developerMode),
      _database(_dataDir / "players.db") {
    Add(http, "/Client/LoginWithCustomID", std::nullopt, &PlayerApi::Login);
    Add(http, "/Client/GetUserData", Kind::Ticket, &PlayerApi::GetUserData);
    Add(http, "/Client/UpdateUserData", Kind::Ticket, &PlayerApi::UpdateUserData);
    Add(http, "/Client/GetTitleData", Kind::Ticket, &PlayerApi::GetTitleData);
    Add(http, "/Client/GetPhotonAuthenticationToken", Kind::Ticket, &PlayerApi::GetRelayToken);
    Add(http, "/Client/ExecuteCloudScript", Kind::Ticket, &PlayerApi::ExecuteFunction);
    Add(http, "/CloudScript/ExecuteFunction", Kind::EntityToken, &PlayerApi::ExecuteFunction);
}

void PlayerApi::Add(httplib::Server& http, const std::string& path, std::optional<Kind> credential, Handler handler) {
    http.Post(path, [=, this](const httplib::Request& request, httplib::Response& response) {
        try {
            ReplyJson(response, {{"code", 200}, {"status", "OK"}, {"data", Serve(request, credential, handler)}});
        } catch (const ApiError& error) {
            ReplyJson(response, {{"code", error.status}, {"error", error.what()}, {"errorCode", error.errorCode}},
                      static_cast<Status>(error.status));
        }
    });
}

Json PlayerApi::Serve(const httplib::Request& http, std::optional<Kind> credential, Handler handler) {
    Request request = Parse(http.body);
    request.address = http.remote_addr;
    const std::scoped_lock alone(_mutex);
    std::string playerId;
    if (credential) {
        const char* header = credential == Kind::Ticket ? "X-Authorization" : "X-EntityToken";
        playerId = _sessions.Authenticate(http.get_header_value(header), *credential, _clock());
        _sessions.CountCall(playerId, _clock());
    }
    // A function reports its own failure as an answer, so it must end its own transaction.
    if (handler == &PlayerApi::ExecuteFunction) return ExecuteFunction(playerId, request);
    Json data;
    _database.Transact([&] { data = (this->*handler)(playerId, request); });
    return data;
}

PlayerApi::Request PlayerApi::Parse(const std::string& body) {
    try {
        if (!HasTooManyItems(body))
            if (const Json json = ParseJson(body); json.is_object()) return FromJson<Request>(json);
    } catch (const JsonError&) {
        throw ApiError::InvalidParams();
    }
    throw ApiError::InvalidParams();
}

Json PlayerApi::Login(const std::string&, const Request& request) {
    if (request.CustomId.empty() || request.CustomId.size() > MaxCustomIdBytes) throw ApiError::InvalidParams();
    const DateTime now = _clock();
    std::string id = _players.FindPlayer(request.CustomId, false);
    if (id.empty() && request.CreateAccount) {
        _sessions.CountNewAccount(request.address, now);
        id = _players.FindPlayer(request.CustomId, true);
    }
    if (id.empty()) throw ApiError(400, 1001, "AccountNotFound");
    _sessions.CountCall(id, now);

    Json data = {{"SessionTicket", _sessions.Issue(id, Kind::Ticket, now)}, {"PlayFabId", id}};
    data["EntityToken"]["EntityToken"] = _sessions.Issue(id, Kind::EntityToken, now);
    if (request.InfoRequestParameters.GetUserData)
        data["InfoResultPayload"] = {{"UserData", _players.Read(id, request.InfoRequestParameters.UserDataKeys)},
                                     {"UserDataVersion", _players.Version(id)}};
    return data;
}

Json PlayerApi::GetUserData(const std::string& playerId, const Request& request) {
    return {{"Data", _players.Read(playerId, request.Keys, request.IfChangedFromDataVersion)},
            {"DataVersion", _players.Version(playerId)}};
}

Json PlayerApi::UpdateUserData(const std::string& playerId, const Request& request) {
    _players.Write(playerId, request.Data, request.KeysToRemove);
    return {{"DataVersion", _players.Version(playerId)}};
}

Json PlayerApi::GetTitleData(const std::string&, const Request& request) {
    const Json all = ReadOperatorFile(_dataDir / "title_data.json");
    Json data = Json::object();
    for (const auto& entry : all.items())
        if (request.Keys.empty() || std::ranges::count(request.Keys, entry.key()) > 0)
            data[entry.key()] = entry.value().is_string() ? entry.value() : Json(DumpJson(entry.value()));
    return {{"Data", data}};
}

Json PlayerApi::GetRelayToken(const std::string& playerId, const Request&) {
    return {{"PhotonCustomAuthenticationToken", _sessions.Issue(playerId, Kind::RelayToken, _clock())}};
}

Json PlayerApi::ExecuteFunction(const std::string& playerId, const Request& request) {
    const std::string& name = request.FunctionName;
    const auto [function, developerOnly] = FindCloudFunction(name);
    if (!function) return ScriptError(name, "CloudScriptNotFound", "No function has that name");
    if (developerOnly && !_developerMode)
        return ScriptError(name, "DeveloperModeOff", "Developer operations need a server started in developer mode");
    try {
        Json result;
        _database.Transact([&] {
            result =
                function({playerId, request.FunctionParameter, _clock(), _dataDir, _database, _players, _sessions});
        });
        return {{"FunctionName", name}, {"FunctionResult", result}};
    } catch (const std::exception& error) {
        // The details may quote the operator's files, so only the operator hears them.
        fmt::print(stderr, "[Server] The function {} failed: {}\n", name, error.what());
        return ScriptError(name, "FunctionException", "The function failed");
    }
}

} // namespace Server
