#include "server/players/PlayerApi.h"

#include "engine/core/Crypto.h"
#include "engine/core/ScopeExit.h"
#include "engine/json/Fields.h"
#include "engine/net/realtime/RealtimeWire.h"
#include "server/Connections.h"
#include "server/players/ApiError.h"
#include "server/players/CloudFunction.h"
#include "server/players/FunctionHelpers.h"
#include "server/players/Schema.h"
#include "server/players/leagues/WeeklyLeagues.h"
#include "server/players/races/RaceRounds.h"

#include <httplib.h>
#include <strings.h>

#include <span>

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

enum class Shape { Text, Flag, Whole, Texts, Values, Parameters, Any };

struct MemberShape {
    const char* name;
    Shape shape;
};

/// What the hosted backend accepts of each member; it refuses a member of another type rather than convert it.
constexpr MemberShape RequestShape[] = {
    {"CustomId", Shape::Text},
    {"CreateAccount", Shape::Flag},
    {"InfoRequestParameters", Shape::Parameters},
    {"Keys", Shape::Texts},
    {"IfChangedFromDataVersion", Shape::Whole},
    {"Data", Shape::Values},
    {"KeysToRemove", Shape::Texts},
    {"FunctionName", Shape::Text},
    {"FunctionParameter", Shape::Any},
};
constexpr MemberShape InfoShape[] = {{"GetUserData", Shape::Flag}, {"UserDataKeys", Shape::Texts}};

bool HasShape(const Json& value, std::span<const MemberShape> members);

/// A text that every store keeps as it is: one with a NUL character is no name, record or save that the game writes.
bool KeepsWhole(std::string_view text) {
    return text.find('\0') == std::string_view::npos;
}

bool IsText(const Json& value) {
    return value.is_string() && KeepsWhole(value.get_ref<const std::string&>());
}

/// True when no text of `value`, nor the name of a member, holds a NUL character.
bool HoldsNoNul(const Json& value) {
    if (value.is_string()) return KeepsWhole(value.get_ref<const std::string&>());
    if (value.is_object())
        return std::ranges::all_of(value.items(), [](const auto& item) {
            return KeepsWhole(std::string_view(item.key())) && HoldsNoNul(item.value());
        });
    return !value.is_array() || std::ranges::all_of(value, [](const Json& item) { return HoldsNoNul(item); });
}

bool HasShape(const Json& value, Shape shape) {
    const auto all = [&](auto fits) { return std::ranges::all_of(value, fits); };
    switch (shape) {
    case Shape::Text: return IsText(value);
    case Shape::Flag: return value.is_boolean();
    case Shape::Whole: return value.is_number_integer();
    case Shape::Texts: return value.is_array() && all([](const Json& item) { return IsText(item); });
    case Shape::Values:
        return value.is_object() && std::ranges::all_of(value.items(), [](const auto& item) {
                   return KeepsWhole(std::string_view(item.key())) && (IsText(item.value()) || item.value().is_null());
               });
    case Shape::Parameters: return HasShape(value, InfoShape);
    case Shape::Any: return HoldsNoNul(value);
    }
    return false;
}

/// A null member counts as absent. Names are matched as the reader matches them, without regard to case.
bool HasShape(const Json& value, std::span<const MemberShape> members) {
    if (!value.is_object()) return false;
    for (const auto& [name, member] : value.items())
        for (const MemberShape& expected : members)
            if (strcasecmp(name.c_str(), expected.name) == 0 && !member.is_null() && !HasShape(member, expected.shape))
                return false;
    return true;
}

/// A null in "Data" removes its key, as "KeysToRemove" does.
void MoveRemovalsOutOfData(Json& json) {
    std::vector<std::string> removed;
    for (auto& [name, data] : json.items()) {
        if (strcasecmp(name.c_str(), "Data") != 0 || !data.is_object()) continue;
        for (auto entry = data.begin(); entry != data.end();)
            if (entry->is_null()) {
                removed.push_back(entry.key());
                entry = data.erase(entry);
            } else {
                ++entry;
            }
    }
    for (std::string& key : removed)
        json["KeysToRemove"].push_back(std::move(key));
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

PlayerApi::PlayerApi(httplib::Server& http, std::filesystem::path dataDir, const std::string& database,
                     std::function<DateTime()> clock, FunctionSettings settings)
    : _dataDir(std::move(dataDir)), _clock(std::move(clock)), _settings(std::move(settings)),
      _database(OpenDatabase(database, _dataDir)) {
    CreateSchema(*_database);
    // What developers did to the leagues' clock does not outlive developer mode. On a store that several servers
    // share, the clock is all of theirs: only a server in developer mode may move it, back too.
    if (!_settings.developer && _database->Kind() == Database::Dialect::Sqlite)
        _database->Transact([&] {
            if (WeeklyLeagues(*_database, {}, false).UndoDeveloperShift(_clock().ToUnixMilliseconds()))
                fmt::print(stderr, "[Server] The leagues' clock, moved in developer mode, is back on the real one\n");
        });
    else if (!_settings.developer && WeeklyLeagues(*_database, {}, false).ClockShift() != 0)
        fmt::print(stderr,
                   "[Server] The leagues' clock of this database was moved by a server in developer mode; "
                   "this server keeps to it, as every server on the database does, until developers move it back\n");
    // An SQLite file's reads are work for the processor alone, so more at once than cores only wait for one; and each
    // connection keeps its own cache of the file's pages, which a few keep warm. They are opened before the first
    // request, so that none waits for a connection to read the file's schema.
    constexpr size_t FileReaders = 16;
    _maxReaders = FileReaders;
    if (auto* file = dynamic_cast<SqliteDatabase*>(_database.get())) WatchLog(*file);
    if (_database->Kind() == Database::Dialect::Sqlite)
        while (_idleReaders.size() < FileReaders)
            _idleReaders.push_back(_database->Another());
    _readersOpen = _idleReaders.size();
    // A PostgreSQL takes a hundred connections by default, for every server on it: 25 for each of three, with a few
    // for the operator.
    constexpr size_t SharedStoreReaders = 20;
    constexpr size_t SharedStoreOwnRowsWriters = 4;
    if (_database->Kind() == Database::Dialect::Postgres) {
        _maxReaders = SharedStoreReaders;
        for (size_t i = 0; i < SharedStoreOwnRowsWriters; ++i)
            _ownRowsWriters.push_back(
                std::make_unique<OwnRowsWriter>(_database->Another(Database::Writes::OwnRows), _sessions));
        _sessions.Hear(*_database);
    }
    Add(http, "/Client/LoginWithCustomID", std::nullopt, &PlayerApi::Login);
    Add(http, "/Client/GetUserData", Kind::Ticket, &PlayerApi::GetUserData);
    Add(http, "/Client/UpdateUserData", Kind::Ticket, &PlayerApi::UpdateUserData);
    Add(http, "/Client/GetTitleData", Kind::Ticket, &PlayerApi::GetTitleData);
    Add(http, "/Client/GetPhotonAuthenticationToken", Kind::Ticket, &PlayerApi::GetRelayToken);
    Add(http, "/Client/ExecuteCloudScript", Kind::Ticket, &PlayerApi::ExecuteFunction);
    Add(http, "/CloudScript/ExecuteFunction", Kind::EntityToken, &PlayerApi::ExecuteFunction);
}

void PlayerApi::WatchLog(SqliteDatabase& file) {
    // The log is moved as often as the library would itself, but beside the writes, not within the one that fills it.
    constexpr int LogPages = 1000;
    file.WhenLogHolds(LogPages, [this] {
        _logFull = true;
        _logFullWake.notify_one();
    });
    _checkpoints = std::jthread([this, other = file.Another()](const std::stop_token& stop) {
        Database& database = *other;
        std::mutex mutex;
        std::unique_lock lock(mutex);
        while (_logFullWake.wait(lock, stop, [&] { return _logFull.exchange(false); }))
            try {
                database.Run("PRAGMA wal_checkpoint(PASSIVE)");
            } catch (const std::exception& error) {
                // The writes go on into the log; the next try may get through.
                fmt::print(stderr, "[Server] The database's log could not be moved into it: {}\n", error.what());
            }
    });
}

void PlayerApi::Add(httplib::Server& http, const std::string& path, std::optional<Kind> credential, Handler handler) {
    http.Post(path, [=, this](const httplib::Request& request, httplib::Response& response,
                              const httplib::ContentReader& read) {
        try {
            ReplyShared(response, Serve(request, read, credential, handler));
        } catch (const ApiError& error) {
            ReplyJson(response, {{"code", error.status}, {"error", error.what()}, {"errorCode", error.errorCode}},
                      static_cast<Status>(error.status));
        }
    });
}

std::shared_ptr<const std::string> PlayerApi::Serve(const httplib::Request& http, const httplib::ContentReader& read,
                                                    std::optional<Kind> credential, Handler handler) {
    // The caller is known, and may call, before its body is read.
    std::string playerId;
    if (credential) {
        const char* header = credential == Kind::Ticket ? "X-Authorization" : "X-EntityToken";
        const Header given = FindHeader(http, header);
        playerId = _sessions.Authenticate([this](const auto& use) { OnTicketReader(use); }, given ? *given.value : "",
                                          *credential, _clock());
        _sessions.CountCall(playerId, _clock());
    }
    std::string body;
    read([&body](const char* data, size_t size) {
        body.append(data, size);
        return true;
    });
    Request request = Parse(body);
    request.address = http.remote_addr;
    if (handler == &PlayerApi::GetUserData) return SharedRead(playerId, request);
    if (handler == &PlayerApi::GetTitleData) return Answer(GetTitleData(*_database, playerId, request));
    // A function reports its own failure as an answer, so it must end its own write.
    if (handler == &PlayerApi::ExecuteFunction) return Answer(ExecuteFunction(*_database, playerId, request));
    // The rest write the rows of their player alone: a login those of its account, which it names.
    Json data;
    const bool login = handler == &PlayerApi::Login;
    std::string player = playerId;
    // On a store that several servers write, a batch locks its players' rows ahead of its writes: a login's account,
    // where it has one, is known before; one that it is to make, by its key, which another server may be making too.
    std::string newAccount;
    if (login && !_ownRowsWriters.empty() && !request.CustomId.empty() && request.CustomId.size() <= MaxCustomIdBytes) {
        OnReader([&](Database& database) { player = PlayerStore(database).FindPlayer(request.CustomId, false); });
        if (player.empty() && request.CreateAccount) newAccount = PlayerStore::NewAccountKey(request.CustomId);
    } else if (login && request.CreateAccount) {
        // Named by its key, so that a read of another player's rows need not wait for the login's sync.
        newAccount = PlayerStore::NewAccountKey(request.CustomId);
    }
    WriteOwnRows(login ? request.CustomId : playerId, player, newAccount,
                 [&](Database& database) { data = (this->*handler)(database, playerId, request); });
    return Answer(std::move(data));
}

void PlayerApi::WriteOwnRows(const std::string& key, const std::string& player, const std::string& newAccount,
                             const std::function<void(Database&)>& work) {
    if (_ownRowsWriters.empty()) {
        // The file shows the commit before its sync: the answer, whatever it is, waits for that, but no thread does.
        const GroupCommit::Committed committed = _writes.WriteCommitted([&] { work(*_database); }, player, newAccount);
        AnswerOnceSynced(committed.batch);
        if (committed.failure) std::rethrow_exception(committed.failure);
        return;
    }
    OwnRowsWriter& writer = *_ownRowsWriters[std::hash<std::string>{}(key) % _ownRowsWriters.size()];
    writer.writes.Write([&] { work(*writer.database); }, player, newAccount);
}

void PlayerApi::AnswerOnceSynced(uint64_t batch) {
    if (_writes.Synced(batch)) return;
    const bool held = HoldAnswer([this, batch](AnswerRelease release) {
        _writes.WhenSynced(batch, [release = std::move(release)](const std::exception_ptr& failure) {
            if (!failure) return release(Status::Ok);
            Status status = Status::InternalError;
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& error) {
                if (dynamic_cast<const DatabaseFull*>(&error)) status = Status::StorageFull;
                fmt::print(stderr,
                           "[Server] An answer goes out as a failure, since the sync of what it told failed: {}\n",
                           error.what());
            }
            release(status);
        });
    });
    if (!held) _writes.AwaitSynced(batch);
}

std::shared_ptr<const std::string> PlayerApi::SharedRead(const std::string& playerId, const Request& request) {
    std::shared_ptr<const std::string> answer;
    ReadsGoingOut& going = _readsGoingOut[std::hash<std::string>{}(playerId) % _readsGoingOut.size()];
    OnReader(
        [&](Database& database) {
            // One statement, so one moment of the store: no transaction around it.
            auto [version, entries] =
                PlayerStore(database).ReadWithVersion(playerId, request.Keys, request.IfChangedFromDataVersion);
            const std::string read = fmt::format("{}\n{}\n{}\n{}", playerId, version, DumpJson(request.Keys),
                                                 request.IfChangedFromDataVersion);
            {
                const std::scoped_lock reads(going.mutex);
                const auto found = going.answers.find(read);
                if (found != going.answers.end()) answer = found->second.lock();
            }
            if (answer) return;
            answer = Answer({{"Data", std::move(entries)}, {"DataVersion", version}});
            const std::scoped_lock reads(going.mutex);
            going.answers[read] = answer;
            if (going.answers.size() < going.sweepAt) return;
            std::erase_if(going.answers, [](const auto& entry) { return entry.second.expired(); });
            going.sweepAt = std::max<size_t>(16, 2 * going.answers.size());
        },
        playerId);
    return answer;
}

std::exception_ptr PlayerApi::UseReader(const std::function<void(Database&)>& use) {
    std::exception_ptr failure;
    {
        std::unique_ptr<Database> reader;
        {
            std::unique_lock readers(_readersMutex);
            _readerReturned.wait(readers, [&] { return !_idleReaders.empty() || _readersOpen < _maxReaders; });
            if (!_idleReaders.empty()) {
                reader = std::move(_idleReaders.back());
                _idleReaders.pop_back();
            } else {
                ++_readersOpen;
            }
        }
        // Kept also when the use throws, as a refused secret does: a connection is dear to make.
        const ScopeExit keep([&] {
            {
                const std::scoped_lock readers(_readersMutex);
                if (reader && !reader->InTransaction())
                    _idleReaders.push_back(std::move(reader));
                else
                    --_readersOpen;
            }
            _readerReturned.notify_one();
        });
        // They write too, for the cloud functions, each a transaction that locks what it changes.
        if (!reader) reader = _database->Another(Database::Writes::OwnRows);
        try {
            use(*reader);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    return failure;
}

void PlayerApi::OnReader(const std::function<void(Database&)>& use, std::string_view player) {
    const std::exception_ptr failure = UseReader(use);
    // An SQLite file shows a commit to its readers before its sync: what was read, or refused, is answered only once
    // the commits that it may have seen are on the disk, so that no answer tells what a power cut takes back. A read of
    // one player's rows waits only where a batch not yet synced wrote them, or wrote without naming its player; the
    // connection has gone back meanwhile, and the thread goes on to other requests.
    AnswerOnceSynced(player.empty() ? _writes.LastBatch() : _writes.LastBatchOf(player));
    if (failure) std::rethrow_exception(failure);
}

void PlayerApi::OnTicketReader(const std::function<void(Database&)>& use) {
    // A secret that the store holds was answered to its player, so the commit that made it is on the disk, and no
    // commit changes a session but to replace its secret or end it: a secret found needs no sync. One refused may
    // have been replaced or revoked by a commit not yet synced.
    if (const std::exception_ptr failure = UseReader(use)) {
        AnswerOnceSynced(_writes.LastBatch());
        std::rethrow_exception(failure);
    }
}

std::shared_ptr<const std::string> PlayerApi::Answer(Json data) {
    return std::make_shared<const std::string>(DumpJson({{"code", 200}, {"status", "OK"}, {"data", std::move(data)}}));
}

PlayerApi::Request PlayerApi::Parse(const std::string& body) {
    try {
        if (!HasTooManyItems(body)) {
            Json json = ParseJson(body);
            if (HasShape(json, RequestShape)) {
                MoveRemovalsOutOfData(json);
                return FromJson<Request>(json);
            }
        }
    } catch (const JsonError&) {
        throw ApiError::InvalidParams();
    }
    throw ApiError::InvalidParams();
}

Json PlayerApi::Login(Database& database, const std::string&, const Request& request) {
    if (request.CustomId.empty() || request.CustomId.size() > MaxCustomIdBytes) throw ApiError::InvalidParams();
    const DateTime now = _clock();
    PlayerStore players(database);
    std::string id = players.FindPlayer(request.CustomId, false);
    if (id.empty() && request.CreateAccount) {
        _sessions.CountNewAccount(request.address, now);
        id = players.FindPlayer(request.CustomId, true);
    }
    if (id.empty()) throw ApiError(400, 1001, "AccountNotFound");
    _sessions.CountCall(id, now);

    Json data = {{"SessionTicket", _sessions.Issue(database, id, Kind::Ticket, now)}, {"PlayFabId", id}};
    data["EntityToken"]["EntityToken"] = _sessions.Issue(database, id, Kind::EntityToken, now);
    if (request.InfoRequestParameters.GetUserData)
        data["InfoResultPayload"] = {{"UserData", players.Read(id, request.InfoRequestParameters.UserDataKeys)},
                                     {"UserDataVersion", players.Version(id)}};
    return data;
}

Json PlayerApi::GetUserData(Database& database, const std::string& playerId, const Request& request) {
    PlayerStore players(database);
    return ReadUserData(players, playerId, request);
}

Json PlayerApi::ReadUserData(PlayerStore& players, const std::string& playerId, const Request& request) {
    return {{"Data", players.Read(playerId, request.Keys, request.IfChangedFromDataVersion)},
            {"DataVersion", players.Version(playerId)}};
}

Json PlayerApi::UpdateUserData(Database& database, const std::string& playerId, const Request& request) {
    return {{"DataVersion", PlayerStore(database).Write(playerId, request.Data, request.KeysToRemove)}};
}

Json PlayerApi::GetTitleData(Database&, const std::string&, const Request& request) {
    const Json all = ReadOperatorFile(_dataDir / "title_data.json");
    Json data = Json::object();
    for (const auto& entry : all.items())
        if (request.Keys.empty() || std::ranges::count(request.Keys, entry.key()) > 0)
            data[entry.key()] = entry.value().is_string() ? entry.value() : Json(DumpJson(entry.value()));
    return {{"Data", data}};
}

bool PlayerApi::HoldsRelayProof(const std::string& playerId, const std::vector<std::uint8_t>& message,
                                const std::string& proof) {
    bool holds = false;
    OnReader([&](Database& database) {
        holds = _sessions.Holds(database, playerId, Kind::RelayToken, _clock(), [&](std::string_view digest) {
            return Crypto::SameBytes(RealtimeSignInProof(digest, message), proof);
        });
    });
    return holds;
}

std::map<std::string, std::string> PlayerApi::HoldRelays(const std::map<std::string, std::string>& addresses,
                                                         bool insist) {
    std::map<std::string, std::string> held;
    const int64_t now = _clock().ToUnixMilliseconds();
    _writes.Write([&] {
        held.clear();
        for (const auto& [region, address] : addresses)
            _database->Run("INSERT INTO relays (region, address, seen_ms) VALUES (?, ?, ?) ON CONFLICT (region) DO "
                           "UPDATE SET address = excluded.address, seen_ms = excluded.seen_ms WHERE ? = 1 OR "
                           "relays.address = excluded.address OR relays.seen_ms < ?",
                           {region, address, now, int64_t{insist}, now - RelayHeldMs});
        for (auto& row : _database->Run("SELECT region, address FROM relays"))
            held[std::move(row[0])] = std::move(row[1]);
    });
    return held;
}

void PlayerApi::LetGoRelay(const std::string& address) {
    _writes.Write([&] { _database->Run("DELETE FROM relays WHERE address = ?", {address}); });
}

void PlayerApi::RecordRaceRound(const std::string& roomId, int round, const std::vector<std::string>& racers) {
    {
        const std::scoped_lock waiting(_roundsMutex);
        if (_roundsWaiting.size() >= MaxRoundsWaiting) {
            ++_roundsNotKept;
            return;
        }
        _roundsWaiting.push_back({roomId, round, racers});
        ++_roundsGiven;
    }
    _roundsWake.notify_one();
}

void PlayerApi::KeepRounds(const std::stop_token& stop) {
    std::unique_lock waiting(_roundsMutex);
    // What came before the stop is kept before the thread ends.
    while (_roundsWake.wait(waiting, stop, [this] { return !_roundsWaiting.empty(); }) || !_roundsWaiting.empty()) {
        const std::vector<StartedRound> rounds = std::exchange(_roundsWaiting, {});
        const size_t notKept = std::exchange(_roundsNotKept, 0);
        waiting.unlock();
        if (notKept > 0)
            fmt::print(stderr, "[Server] {} rounds were not kept, since too many were waiting to be\n", notKept);
        // A round that cannot be kept pays no prize; the race itself runs on.
        try {
            _writes.Write([&] {
                for (const StartedRound& started : rounds)
                    RaceRounds(*_database)
                        .Record(started.roomId, started.round, started.racers, _clock().ToUnixMilliseconds());
            });
        } catch (const std::exception& error) {
            fmt::print(stderr, "[Server] {} rounds, the first {}:{}, could not be kept: {}\n", rounds.size(),
                       rounds.front().roomId, rounds.front().round, error.what());
        }
        waiting.lock();
        _roundsDone += rounds.size();
        _roundsKeptWake.notify_all();
    }
}

void PlayerApi::AwaitRoundsKept() {
    std::unique_lock waiting(_roundsMutex);
    const uint64_t given = _roundsGiven;
    _roundsKeptWake.wait(waiting, [&] { return _roundsDone >= given; });
}

void PlayerApi::KeepUploadGrant(const std::string& token, const std::string& fileName, DateTime expires,
                                const std::string& player, GrantsKept keptAtMost) {
    _writes.Write([&] {
        _database->Run("DELETE FROM upload_grants WHERE expires_ms < ?", {_clock().ToUnixMilliseconds()});
        _database->Run("INSERT INTO upload_grants (token, file_name, expires_ms, player) VALUES (?, ?, ?, ?)",
                       {token, fileName, expires.ToUnixMilliseconds(), player});
        _database->Run("DELETE FROM upload_grants WHERE player = ? AND token NOT IN (SELECT token FROM upload_grants "
                       "WHERE player = ? ORDER BY expires_ms DESC, token LIMIT ?)",
                       {player, player, static_cast<int64_t>(keptAtMost.ofPlayer)});
        _database->Run("DELETE FROM upload_grants WHERE token NOT IN (SELECT token FROM upload_grants ORDER BY "
                       "expires_ms DESC, token LIMIT ?)",
                       {static_cast<int64_t>(keptAtMost.all)});
    });
}

std::optional<std::string> PlayerApi::FindUploadGrant(const std::string& token, bool take) {
    std::vector<Database::Row> found;
    const int64_t now = _clock().ToUnixMilliseconds();
    if (take)
        _writes.Write([&] {
            found = _database->Run("DELETE FROM upload_grants WHERE token = ? AND expires_ms >= ? RETURNING file_name",
                                   {token, now});
        });
    else
        OnReader([&](Database& database) {
            found =
                database.Run("SELECT file_name FROM upload_grants WHERE token = ? AND expires_ms >= ?", {token, now});
        });
    if (found.empty()) return std::nullopt;
    return found[0][0];
}

std::string PlayerApi::CheckTicket(const std::string& ticket) {
    std::string playerId =
        _sessions.Authenticate([this](const auto& use) { OnTicketReader(use); }, ticket, Kind::Ticket, _clock());
    _sessions.CountCall(playerId, _clock());
    return playerId;
}

Json PlayerApi::GetRelayToken(Database& database, const std::string& playerId, const Request&) {
    // A token of an account that is gone would still sign in to the relay.
    PlayerStore(database).Lock(playerId);
    return {{"PhotonCustomAuthenticationToken", _sessions.Issue(database, playerId, Kind::RelayToken, _clock())}};
}

Json PlayerApi::ExecuteFunction(Database&, const std::string& playerId, const Request& request) {
    // A claim that comes right after its round began finds the round, though the relay did not wait for it to be kept.
    AwaitRoundsKept();
    const std::string& name = request.FunctionName;
    const auto [function, developerOnly] = FindCloudFunction(name);
    if (!function) return ScriptError(name, "CloudScriptNotFound", "No function has that name");
    if (developerOnly && !_settings.developer)
        return ScriptError(name, DeveloperOperationsOff,
                           "Developer operations need a server started in developer mode");
    try {
        Json result;
        const auto run = [&](Database& database, PlayerStore& players) {
            result = RunCloudFunction(function, {playerId, request.FunctionParameter, _clock(), _dataDir, database,
                                                 players, _sessions, _settings.developer, _settings.remoteConfigDir,
                                                 _settings.remoteConfigOverrides, _settings.contentDir});
        };
        // On a store that several servers share, each call is a transaction of its own, which locks only what it
        // touches, on a connection of the reads: calls of different players run beside each other.
        if (_ownRowsWriters.empty()) {
            _writes.Write([&] { run(*_database, _players); });
        } else {
            _functionCalls.acquire();
            const ScopeExit release([&] {
                // A call that revoked its player's sessions has ended its transaction.
                _sessions.Committed();
                _functionCalls.release();
            });
            OnReader([&](Database& database) {
                PlayerStore players(database);
                run(database, players);
            });
        }
        return {{"FunctionName", name}, {"FunctionResult", result}};
    } catch (const DatabaseDamaged&) {
        throw;
    } catch (const DatabaseFull&) {
        throw;
    } catch (const ApiError&) {
        throw; // a refusal of the call itself, such as one whose account is gone
    } catch (const std::exception& error) {
        // The details may quote the operator's files, so only the operator hears them.
        fmt::print(stderr, "[Server] The function {} failed: {}\n", name, error.what());
        return ScriptError(name, "FunctionException", "The function failed");
    }
}

} // namespace Server
