#pragma once

#include "server/Replies.h"
#include "server/players/PlayerStore.h"
#include "server/players/Sessions.h"

#include <mutex>

namespace Server {

/// Login, private user data, title data and cloud functions, in the hosted backend's wire format. Calls run one at
/// a time, each as one transaction.
class PlayerApi {
public:
    PlayerApi(httplib::Server& http, std::filesystem::path dataDir, std::function<Engine::DateTime()> clock,
              bool developerMode = false);

private:
    struct Request;
    using Handler = Engine::Json (PlayerApi::*)(const std::string& playerId, const Request& request);

    /// Without `credential` the endpoint is open.
    void Add(httplib::Server& http, const std::string& path, std::optional<Sessions::Kind> credential, Handler handler);
    Engine::Json Serve(const httplib::Request& http, std::optional<Sessions::Kind> credential, Handler handler);
    static Request Parse(const std::string& body);

    Engine::Json Login(const std::string& playerId, const Request& request);
    Engine::Json GetUserData(const std::string& playerId, const Request& request);
    Engine::Json UpdateUserData(const std::string& playerId, const Request& request);
    Engine::Json GetTitleData(const std::string& playerId, const Request& request);
    Engine::Json GetRelayToken(const std::string& playerId, const Request& request);
    Engine::Json ExecuteFunction(const std::string& playerId, const Request& request);

    std::filesystem::path _dataDir;
    std::function<Engine::DateTime()> _clock;
    bool _developerMode;
    std::mutex _mutex;
    Database _database;
    PlayerStore _players{_database};
    Sessions _sessions;
};

} // namespace Server
