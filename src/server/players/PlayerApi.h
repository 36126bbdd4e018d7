#pragma once

#include "server/Replies.h"
#include "server/players/GroupCommit.h"
#include "server/players/PlayerStore.h"
#include "server/players/Sessions.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace httplib {
class ContentReader;
}

namespace Server {

/// Login, private user data, title data and cloud functions, in the hosted backend's wire format. Calls that write run
/// one at a time, in the order they came, several of them in one transaction, and each is answered once its
/// transaction is committed; reads of a player's data run beside them and beside each other, each on a connection of
/// its own, and every call parses its request and writes its answer outside of the others.
class PlayerApi {
public:
    /// What the cloud functions read besides the players' own data.
    struct FunctionSettings {
        std::filesystem::path contentDir;
        std::filesystem::path remoteConfigDir;
        Engine::Json remoteConfigOverrides = Engine::Json::object();
        bool developer = false;
    };

    PlayerApi(httplib::Server& http, std::filesystem::path dataDir, std::function<Engine::DateTime()> clock,
              FunctionSettings settings);

    /// True when `proof` shows that the player holds a valid relay token (`Engine::RealtimeSignInProof` of the
    /// message under its digest). Safe on any thread.
    bool HoldsRelayProof(const std::string& playerId, const std::vector<std::uint8_t>& message,
                         const std::string& proof);
    /// Throws an `ApiError` unless `ticket` is a live session ticket whose player may call now. Safe on any thread.
    void CheckTicket(const std::string& ticket);
    /// Keeps a round that the relay saw start, so that the "Race" function pays only for it. Safe on any thread.
    void RecordRaceRound(const std::string& roomId, int round, const std::vector<std::string>& racers);

private:
    struct Request;
    using Handler = Engine::Json (PlayerApi::*)(const std::string& playerId, const Request& request);

    /// Without `credential` the endpoint is open.
    void Add(httplib::Server& http, const std::string& path, std::optional<Sessions::Kind> credential, Handler handler);
    /// The whole answer's text.
    std::shared_ptr<const std::string> Serve(const httplib::Request& http, const httplib::ContentReader& read,
                                             std::optional<Sessions::Kind> credential, Handler handler);
    /// The text of a read of the player's data, shared with every answer that is still going out with the same.
    std::shared_ptr<const std::string> SharedRead(const std::string& playerId, const Request& request);
    /// A connection for a read, and the players' store on it, kept for the next read once `use` is done with them.
    struct Reader {
        explicit Reader(const std::filesystem::path& file) : database(file, false) {}
        Database database;
        /// Made once for the connection: making the store makes sure of its tables.
        PlayerStore players{database};
    };
    void OnReader(const std::function<void(Reader&)>& use);
    static std::shared_ptr<const std::string> Answer(Engine::Json data);
    static Request Parse(const std::string& body);

    Engine::Json Login(const std::string& playerId, const Request& request);
    Engine::Json GetUserData(const std::string& playerId, const Request& request);
    static Engine::Json ReadUserData(PlayerStore& players, const std::string& playerId, const Request& request);
    Engine::Json UpdateUserData(const std::string& playerId, const Request& request);
    Engine::Json GetTitleData(const std::string& playerId, const Request& request);
    Engine::Json GetRelayToken(const std::string& playerId, const Request& request);
    Engine::Json ExecuteFunction(const std::string& playerId, const Request& request);

    std::filesystem::path _dataDir;
    std::function<Engine::DateTime()> _clock;
    FunctionSettings _settings;
    Database _database;
    PlayerStore _players{_database};
    Sessions _sessions;
    /// Connections for the reads, each taken by one read at a time.
    std::mutex _readersMutex;
    std::vector<std::unique_ptr<Reader>> _idleReaders;
    /// The reads whose answers are going out, by the player, version and keys that they read. They are kept in
    /// shards by player, so that reads of different players seldom wait for the same lock, and the answers gone out
    /// are swept once a shard has doubled.
    struct ReadsGoingOut {
        std::mutex mutex;
        std::unordered_map<std::string, std::weak_ptr<const std::string>> answers;
        size_t sweepAt = 16;
    };
    std::array<ReadsGoingOut, 64> _readsGoingOut;
    /// Moves what the writes appended to the file's log into the file itself, beside the writes rather than within
    /// one of them.
    std::atomic<bool> _logFull = false;
    std::condition_variable_any _logFullWake;
    std::jthread _checkpoints;
    /// The only way to `_database` once the server listens.
    GroupCommit _writes{_database};
};

} // namespace Server
