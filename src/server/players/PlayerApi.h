#pragma once

#include "server/Replies.h"
#include "server/players/GroupCommit.h"
#include "server/players/PlayerStore.h"
#include "server/players/Sessions.h"
#include "server/players/SqliteDatabase.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <semaphore>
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

    /// `database` names the players' store as `OpenDatabase` takes it: empty for the SQLite file in `dataDir`.
    PlayerApi(httplib::Server& http, std::filesystem::path dataDir, const std::string& database,
              std::function<Engine::DateTime()> clock, FunctionSettings settings);

    /// True when `proof` shows that the player holds a valid relay token (`Engine::RealtimeSignInProof` of the
    /// message under its digest). Safe on any thread.
    bool HoldsRelayProof(const std::string& playerId, const std::vector<std::uint8_t>& message,
                         const std::string& proof);
    /// The player of `ticket`; throws an `ApiError` unless it is a live session ticket whose player may call now.
    /// Safe on any thread.
    std::string CheckTicket(const std::string& ticket);
    /// How many addresses for support logs are kept at most, in all and of one player.
    struct GrantsKept {
        size_t all = 0;
        size_t ofPlayer = 0;
    };
    /// Keeps the token of an address for a support log that `player` was handed, with the log's name, until
    /// `expires`; the player's oldest go beyond `keptAtMost.ofPlayer`, and then the oldest of all beyond
    /// `keptAtMost.all`. Safe on any thread.
    void KeepUploadGrant(const std::string& token, const std::string& fileName, Engine::DateTime expires,
                         const std::string& player, GrantsKept keptAtMost);
    /// The log's name of a token that is good now; with `take`, the token is used up. Safe on any thread.
    std::optional<std::string> FindUploadGrant(const std::string& token, bool take);
    /// A relay that holds a region's rooms keeps it while its server says so at least this often.
    static constexpr int64_t RelayHeldMs = 30'000;
    /// Records `address` ("host:port") as the relay that holds `region`'s rooms for every server of the store, unless
    /// another relay holds it that was said to within `RelayHeldMs`; with `insist`, it takes the region all the same.
    /// Then every region's relay, by region. Safe on any thread.
    std::map<std::string, std::string> HoldRelays(const std::map<std::string, std::string>& addresses, bool insist);
    /// Gives up every region that `address` holds, so that the next server that comes for one takes it at once.
    /// Safe on any thread.
    void LetGoRelay(const std::string& address);
    /// Keeps a round that the relay saw start, so that the "Race" function pays only for it. It returns at once, and
    /// the round is kept on a thread of its own, with the others that came meanwhile: the relay's thread, which
    /// carries every race, never waits for the store. Safe on any thread.
    void RecordRaceRound(const std::string& roomId, int round, const std::vector<std::string>& racers);
    /// So many rounds at most wait to be kept; those beyond are not, and pay nothing.
    static constexpr size_t MaxRoundsWaiting = 10'000;

private:
    struct Request;
    /// A write's own connection comes first; a read's is the server's.
    using Handler = Engine::Json (PlayerApi::*)(Database& database, const std::string& playerId,
                                                const Request& request);

    /// Without `credential` the endpoint is open.
    void Add(httplib::Server& http, const std::string& path, std::optional<Sessions::Kind> credential, Handler handler);
    /// The whole answer's text.
    std::shared_ptr<const std::string> Serve(const httplib::Request& http, const httplib::ContentReader& read,
                                             std::optional<Sessions::Kind> credential, Handler handler);
    /// The text of a read of the player's data, shared with every answer that is still going out with the same.
    std::shared_ptr<const std::string> SharedRead(const std::string& playerId, const Request& request);
    /// A connection for a read, kept for the next one once `use` is done with it. Waits for one when as many as may be
    /// are in use. What it read is answered only once it is synced to the disk (`AnswerOnceSynced`): of `player`'s own
    /// rows, where `use` reads only those; of the whole store otherwise.
    void OnReader(const std::function<void(Database&)>& use, std::string_view player = {});
    /// The same for the look-up of a secret, which waits for a sync only where the store refused the secret.
    void OnTicketReader(const std::function<void(Database&)>& use);
    /// Runs `use` on a connection for reads, and gives what it threw.
    std::exception_ptr UseReader(const std::function<void(Database&)>& use);
    /// Runs a write that touches only one player's rows, which `key` names, on the committer of that player, with the
    /// committer's connection. `player` is the id of the account, where it is known; `newAccount` the key of one that
    /// the write makes (`GroupCommit::Write`).
    void WriteOwnRows(const std::string& key, const std::string& player, const std::string& newAccount,
                      const std::function<void(Database&)>& work);
    /// The answer being written goes out only once the batches up to `batch` are synced: held, so that no thread
    /// waits for the sync, where the server can, else waited for here.
    void AnswerOnceSynced(uint64_t batch);
    /// Moves the file's log into it whenever it has grown.
    void WatchLog(SqliteDatabase& file);
    /// Keeps the rounds that the relay saw start as they come, until the server stops.
    void KeepRounds(const std::stop_token& stop);
    /// Returns once the rounds that the relay told of before the call have been kept, or have failed to be.
    void AwaitRoundsKept();
    static std::shared_ptr<const std::string> Answer(Engine::Json data);
    static Request Parse(const std::string& body);

    Engine::Json Login(Database& database, const std::string& playerId, const Request& request);
    Engine::Json GetUserData(Database& database, const std::string& playerId, const Request& request);
    static Engine::Json ReadUserData(PlayerStore& players, const std::string& playerId, const Request& request);
    Engine::Json UpdateUserData(Database& database, const std::string& playerId, const Request& request);
    Engine::Json GetTitleData(Database& database, const std::string& playerId, const Request& request);
    Engine::Json GetRelayToken(Database& database, const std::string& playerId, const Request& request);
    Engine::Json ExecuteFunction(Database& database, const std::string& playerId, const Request& request);

    std::filesystem::path _dataDir;
    std::function<Engine::DateTime()> _clock;
    FunctionSettings _settings;
    std::unique_ptr<Database> _database;
    PlayerStore _players{*_database};
    /// An SQLite file has this server for its only writer, so the secrets that it verified may be remembered; on a
    /// database that several servers share, they are while the server hears every change of a session.
    Sessions _sessions{_database->Kind() == Database::Dialect::Sqlite};
    /// Connections for the reads, each taken by one read at a time.
    std::mutex _readersMutex;
    std::condition_variable _readerReturned;
    std::vector<std::unique_ptr<Database>> _idleReaders;
    /// How many connections for reads are open, and how many may be: on a database that several servers share, the
    /// server's share of its connections; on an SQLite file, about as many as there are cores, all opened at the start.
    size_t _readersOpen = 0;
    size_t _maxReaders = 0;
    /// The reads whose answers are going out, by the player, version and keys that they read. They are kept in
    /// shards by player, so that reads of different players seldom wait for the same lock, and the answers gone out
    /// are swept once a shard has doubled.
    struct ReadsGoingOut {
        std::mutex mutex;
        std::unordered_map<std::string, std::weak_ptr<const std::string>> answers;
        size_t sweepAt = 16;
    };
    std::array<ReadsGoingOut, 64> _readsGoingOut;
    /// Moves what the writes appended to an SQLite file's log into the file itself, beside the writes rather than
    /// within one of them.
    std::atomic<bool> _logFull = false;
    std::condition_variable_any _logFullWake;
    std::jthread _checkpoints;
    /// On a store that several servers share, the writes that touch only their player's rows (a login, a save, a
    /// relay token) are spread by player over several committers, each with a connection of its own, which commit
    /// beside each other and beside those of the other servers; each player's keep their order. On an SQLite file,
    /// which takes one writer at a time, there are none, and every write goes to `_writes`.
    struct OwnRowsWriter {
        OwnRowsWriter(std::unique_ptr<Database> connection, Sessions& sessions)
            : database(std::move(connection)), writes(*database, [&sessions] { sessions.Committed(); }) {}
        std::unique_ptr<Database> database;
        GroupCommit writes;
    };
    std::vector<std::unique_ptr<OwnRowsWriter>> _ownRowsWriters;
    /// On a store that several servers share, how many cloud functions' calls may hold a connection of the reads at
    /// once: one holds it for its whole transaction, also while it waits for another call of its player or of what it
    /// shares, and the reads (each request's ticket among them) keep the rest.
    static constexpr std::ptrdiff_t FunctionCallsAtOnce = 8;
    std::counting_semaphore<FunctionCallsAtOnce> _functionCalls{FunctionCallsAtOnce};
    /// The only way to `_database` once the server listens.
    GroupCommit _writes{*_database, [this] { _sessions.Committed(); }};
    /// The rounds that the relay saw start and that are not kept yet, and how many did not find a place among them;
    /// how many were given to be kept, and how many of them the keeper is done with.
    struct StartedRound {
        std::string roomId;
        int round = 0;
        std::vector<std::string> racers;
    };
    std::mutex _roundsMutex;
    std::condition_variable_any _roundsWake;
    std::condition_variable _roundsKeptWake;
    std::vector<StartedRound> _roundsWaiting;
    size_t _roundsNotKept = 0;
    uint64_t _roundsGiven = 0;
    uint64_t _roundsDone = 0;
    std::jthread _roundKeeper{[this](const std::stop_token& stop) { KeepRounds(stop); }}; // ended before `_writes`
};

} // namespace Server
