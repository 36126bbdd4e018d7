/*
 * Keeps one player's place in a multiplayer race room, from creating, joining or matching through
 * the rounds to leaving. State goes from Idle to Joining to InRoom, moves between InRoom and
 * InRound, and returns to Idle through EndRoom. The relay's master acts as host: it seats people
 * from their hellos, adds bots, draws each race and broadcasts the whole roster, while guests copy
 * the roster from the master alone. Bots, racers, the city and the fill time also go into the room
 * data, so that a new host can carry on. Waits run on the room's cancellation token, and state is
 * checked again after them because the room may have changed meanwhile.
 */
#include "game/race/rooms/MultiplayerRoomService.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "game/race/IMultiplayerProfile.h"
#include "game/race/network/IMultiplayerNetwork.h"
#include "game/race/network/ServerTime.h"
#include "game/race/protocol/RaceRoomData.h"
#include "game/rules/MultiplayerSettings.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace Vostrelin {

namespace {

// Stands in for an empty nickname in a hello and for an id that no seat is found for.
constexpr char UnknownNickname[] = "PLAYER";

const char* StateName(RoomServiceState state) {
    switch (state) {
    case RoomServiceState::Idle: return "Idle";
    case RoomServiceState::Joining: return "Joining";
    case RoomServiceState::InRoom: return "InRoom";
    case RoomServiceState::InRound: return "InRound";
    case RoomServiceState::Leaving: return "Leaving";
    }
    // Reached only by a value outside the cases above; with no default case, a compiler can warn
    // when a new state is not handled.
    return "?";
}

// Look and Ready are left at their defaults, because a BotSeat supplies only these four values
// here.
RosterEntry EntryOf(const BotSeat& bot) {
    return {.Id = bot.Id, .Nickname = bot.Nickname, .IconIndex = bot.IconIndex, .Trophies = bot.Trophies};
}

} // namespace

// Splits the wait into Checks equal steps and shifts each one at random, so bots do not arrive on
// a steady beat. If Checks were 5, a wait of 10000 ms would give steps of 2000 ms before the
// shift.
std::vector<int64_t> QuickRaceBotPlan::CheckTimes(int64_t waitStartMs, int64_t deadlineMs, int64_t lastAtMs,
                                                  RandomGenerator& random) {
    // A deadline before the start counts as a wait of zero length, which puts the checks at the
    // start itself.
    const double step = static_cast<double>(std::max<int64_t>(0, deadlineMs - waitStartMs)) / Checks;
    auto t = static_cast<double>(waitStartMs);
    std::vector<int64_t> checks;
    for (int i = 0; i < Checks; ++i) {
        const double r = random.NextDouble();
        // The shift builds up, since each time starts from the one before. With a Jitter of 0.2, a
        // draw of 0 adds 0.8 of a step, 0.5 adds a whole step and 0.75 adds 1.1 steps.
        t += step * (1 + (2 * r - 1) * Jitter);
        // Late draws can add up past the end of the wait; they are held at lastAtMs, so several
        // checks may share that time.
        checks.push_back(std::min(static_cast<int64_t>(t), lastAtMs));
    }
    return checks;
}

// The first check takes a bot for certain unless a person came, and later ones leave it to the
// roll. With a chance of 0.3, a roll of 0.25 takes a bot and 0.5 does not. The test for a chance
// above 0 matters because a roll of exactly 0 would otherwise pass with the chance at 0.
bool QuickRaceBotPlan::TakesBot(int check, bool someoneCame, double roll, float chance) {
    if (someoneCame) return false;
    return check == 0 || (chance > 0 && roll <= chance);
}

// Both references are kept, so the network and the profile must outlive this service, and the
// handlers stay subscribed until Dispose.
MultiplayerRoomService::MultiplayerRoomService(IMultiplayerNetwork& network, IMultiplayerProfile& profile)
    : AppVersion(Application::Version()), _network(network), _profile(profile) {
    _network.OnPeerConnected.Subscribe(this, &MultiplayerRoomService::HandlePeerConnected);
    _network.OnPeerDisconnected.Subscribe(this, &MultiplayerRoomService::HandlePeerGone);
    _network.OnMessage.Subscribe(this, &MultiplayerRoomService::HandleMessage);
    _network.OnConnectionLost.Subscribe(this, &MultiplayerRoomService::HandleConnectionLost);
    _network.OnMasterChanged.Subscribe(this, &MultiplayerRoomService::HandleMasterChanged);
    _network.OnRoomDataChanged.Subscribe(this, &MultiplayerRoomService::HandleRoomDataChanged);
    _profile.OnIdentityChanged.Subscribe(this, &MultiplayerRoomService::RefreshLocalIdentity);
}

// The generator is made on first use with a seed from the shared one; from then on the service's
// draws follow their own sequence.
RandomGenerator& MultiplayerRoomService::Draws() {
    if (!_random) _random.emplace(Random::Shared().NextBits());
    return *_random;
}

// Stops the events and cancels the room's waits. It does not leave the room on the network or tell
// the peers; LeaveAsync does that.
void MultiplayerRoomService::Dispose() {
    _network.OnPeerConnected.Unsubscribe(this);
    _network.OnPeerDisconnected.Unsubscribe(this);
    _network.OnMessage.Unsubscribe(this);
    _network.OnConnectionLost.Unsubscribe(this);
    _network.OnMasterChanged.Unsubscribe(this);
    _network.OnRoomDataChanged.Unsubscribe(this);
    _profile.OnIdentityChanged.Unsubscribe(this);
    if (_roomCts) _roomCts->Cancel();
    _roomCts.reset();
}

// Queries

std::optional<std::string> MultiplayerRoomService::LocalId() const {
    return _network.LocalId();
}

// Gives nothing until a roster has come from the host or been built here, even if the network
// already knows its master.
std::optional<std::string> MultiplayerRoomService::HostId() const {
    return _rosterKnown ? _network.MasterId() : std::nullopt;
}

// Joining counts as active, so that messages arriving before the join call returns are handled;
// Leaving does not.
bool MultiplayerRoomService::IsActive() const {
    return State == RoomServiceState::Joining || IsInRoom();
}

// Being the relay's master is not enough: without a known roster this is false, so a new master
// cannot broadcast a roster it does not have yet. TakeOver and EnterAsHost set _rosterKnown for
// that reason.
bool MultiplayerRoomService::IsHost() const {
    return _rosterKnown && IsActive() && _network.IsMaster();
}

bool MultiplayerRoomService::IsLocalReady() const {
    return _roster.IsReady(LocalId().value_or(""));
}

int MultiplayerRoomService::HumanCount() const {
    return static_cast<int>(std::ranges::count_if(Members(), [this](const RosterEntry& e) { return !IsBot(e.Id); }));
}

// A quick race may go with one person, because CloseAndGoAsync seats a bot for someone alone.
// Other rooms need two people.
bool MultiplayerRoomService::CanGo() const {
    return IsHost() && State == RoomServiceState::InRoom && Phase == RoomPhase::Waiting && !_filling &&
           (IsQuickRace() || HumanCount() > 1);
}

// Gives the server time at which the quick wait ends, or 0 when there is no such wait. The host
// has the value from StartQuickWait; a guest reads it from the room data at the first call and
// keeps it until the room is reset.
int64_t MultiplayerRoomService::QuickFillAtServerMs() const {
    if (!IsQuickRace() || State != RoomServiceState::InRoom || Phase != RoomPhase::Waiting || !_network.IsRoomOpen())
        return 0;
    if (_fillAtServerMs >= 1) return _fillAtServerMs;
    int64_t stored = 0;
    const std::optional<Engine::Bytes> data = _network.ReadRoomData(RaceRoomData::FillAtKey);
    if (!data || !RaceRoomData::TryReadMs(*data, stored)) return _fillAtServerMs;
    // The stored time is held to one full wait from now. With a wait of 20 s, a value 90 s ahead
    // is shown as 20 s.
    _fillAtServerMs =
        std::min(stored, _network.ServerNowMs() + static_cast<int64_t>(_profile.QuickRaceWaitSeconds() * 1000));
    return _fillAtServerMs;
}

std::string MultiplayerRoomService::Status() const {
    std::string status = fmt::format("Room: {} '{}' {}+{} bots/{} phase={} round={} ", StateName(State),
                                     Room ? Room->Name : "", HumanCount(), _bots.size(), Room ? Room->Capacity : 0,
                                     Phase == RoomPhase::Waiting ? "Waiting" : "Playing", RoundId);
    status += "host=" + (IsHost() ? std::string("ME") : HostId().value_or("?"));
    // Asking for the status can also fill the cached fill time, as QuickFillAtServerMs stores what
    // it reads.
    if (const int64_t fillAt = QuickFillAtServerMs(); fillAt >= 1)
        status +=
            fmt::format(" fill in {:.0f}s", std::max(0.0f, static_cast<float>(fillAt - _network.ServerNowMs()) / 1000));
    return status + "\nNetwork: " + _network.Status();
}

// Only the _bots list tells bots from people, so it has to be up to date before a roster is sorted
// by this test. An empty id is not a bot.
bool MultiplayerRoomService::IsBot(std::string_view id) const {
    return !id.empty() && std::ranges::any_of(_bots, [id](const BotSeat& bot) { return bot.Id == id; });
}

// Ready is carried over from the roster, so putting this entry back with AddOrUpdate after a
// change of identity keeps the player's ready mark.
RosterEntry MultiplayerRoomService::LocalEntry() {
    const std::string id = LocalId().value_or("");
    const std::string look = _profile.Look();
    return {.Id = id,
            .Nickname = _profile.Nickname(),
            .IconIndex = _profile.IconIndex(),
            .Trophies = MultiplayerSettings::ShownTrophies(_profile.RoomTrophies()),
            .Look = look.empty() ? std::nullopt : std::optional(look),
            .Ready = _roster.IsReady(id)};
}

// Looks in order of trust in the data: the local profile, the roster, the bots and last the
// hellos. On failure the seat is left blank, not as the caller passed it.
bool MultiplayerRoomService::TryGetSeat(std::string_view id, RosterEntry& seat) {
    seat = {};
    if (id.empty()) return false;
    if (id == LocalId()) {
        seat = LocalEntry();
        // The roster's nickname wins over the profile's, so the player sees the same name for
        // themselves as the others do.
        if (const auto numbered = _roster.NicknameOf(id); numbered && !numbered->empty()) seat.Nickname = *numbered;
        return true;
    }
    if (const int index = _roster.IndexOf(id); index >= 0) {
        seat = Members()[static_cast<size_t>(index)];
        return true;
    }
    for (const BotSeat& bot : _bots)
        if (bot.Id == id) {
            seat = EntryOf(bot);
            return true;
        }
    // Finds someone who has said hello but has no place in the roster yet.
    if (const auto hello = _hellos.find(std::string(id)); hello != _hellos.end()) {
        seat = hello->second;
        return true;
    }
    return false;
}

std::string MultiplayerRoomService::NicknameOf(std::string_view id) {
    RosterEntry seat;
    return TryGetSeat(id, seat) ? seat.Nickname : UnknownNickname;
}

// The quick wait compares two of these sets to see whether a new person has come, which a count
// alone would miss when one leaves as another arrives.
std::set<std::string> MultiplayerRoomService::People() const {
    std::set<std::string> people;
    for (const RosterEntry& entry : Members())
        if (!IsBot(entry.Id)) people.insert(entry.Id);
    return people;
}

// The room's life

void MultiplayerRoomService::BeginRoom() {
    // Waits left from an earlier room hold the old token, so cancelling it keeps them from acting
    // on the new one.
    if (_roomCts) _roomCts->Cancel();
    _roomCts.emplace();
    ResetRoomState();
    // From here HandleMessage lets messages through, so a roster or a start that arrives before
    // the join call returns is not lost.
    State = RoomServiceState::Joining;
}

// Clears what belongs to one room but leaves Room, State and _roomCts to the caller. A new field
// that lives as long as a room has to be reset here, or it leaks into the next one.
void MultiplayerRoomService::ResetRoomState() {
    _roster.Clear();
    _hellos.clear();
    _refusedFrom.clear();
    _bots.clear();
    _rosterKnown = _filling = _manualBots = false;
    _fillAtServerMs = 0;
    _botChecks.clear();
    _nextBotCheck = 0;
    _peopleAtPartStart.clear();
    _hostId.reset();
    _pendingStart.reset();
    Phase = RoomPhase::Waiting;
    RoundId = 0;
    RoundEndServerMs = 0;
}

// The event comes last, so listeners see an idle service with no room. Whatever is needed from
// Room must be read before this call.
void MultiplayerRoomService::EndRoom() {
    if (_roomCts) _roomCts->Cancel();
    _roomCts.reset();
    ResetRoomState();
    Room.reset();
    State = RoomServiceState::Idle;
    OnRoomChanged.Raise();
}

// Finding, creating, joining and leaving

Task<std::vector<RoomListing>> MultiplayerRoomService::FindRoomsAsync(CancellationToken ct) {
    std::vector<RoomListing> rooms = co_await _network.FindRoomsAsync(ct);
    // Quick races are entered through QuickMatchAsync, not picked from the list.
    std::erase_if(rooms, [](const RoomListing& room) { return room.Mode == RoomListingData::QuickMode; });
    co_return rooms;
}

// Looks once a frame until LeaveAsync has run EndRoom. Joining straight after leaving relies on
// this, since EnsureIdle refuses the Leaving state.
Task<> MultiplayerRoomService::WaitForLeaveAsync(CancellationToken ct) {
    while (State == RoomServiceState::Leaving)
        co_await NextFrame(ct);
}

// Also stops a second join from starting while the first still awaits the network.
void MultiplayerRoomService::EnsureIdle() const {
    if (State != RoomServiceState::Idle) throw std::logic_error("Already in a room");
}

// While the network call was awaited, the player may have left or the connection dropped. The
// network may then be in a room that the service has given up, so it is left again and the join
// ends as cancelled.
void MultiplayerRoomService::EnsureStillJoining() {
    if (State == RoomServiceState::Joining) return;
    _network.LeaveAsync().Forget();
    throw Cancelled();
}

// Joiners compare this value with their own in EnsureHostOnThisVersionAsync.
std::map<std::string, Engine::Bytes> MultiplayerRoomService::NewRoomData() const {
    return {{RaceRoomData::AppVersionKey, RaceRoomData::WriteText(AppVersion)}};
}

// The room id comes from the network and not from the options, so call this only once the room has
// been entered.
RoomListing MultiplayerRoomService::ListingOf(const RoomOptions& options) const {
    return {.RoomId = _network.RoomId().value_or(""),
            .Name = options.Name.value_or(""),
            .PasswordVerifier = options.PasswordVerifier.value_or(""),
            .City = options.City,
            .Capacity = options.Capacity,
            .Mode = options.Mode.value_or("")};
}

// Odd input is put right instead of refused: a blank name becomes the default, the capacity is
// clamped, a negative city becomes 0, and a missing or empty password makes an open room.
Task<> MultiplayerRoomService::CreateRoomAsync(std::optional<std::string> name, int capacity, int city,
                                               std::optional<std::string> password, CancellationToken ct,
                                               std::optional<std::string> roomId, bool listed,
                                               std::optional<std::string> mode) {
    co_await WaitForLeaveAsync(ct);
    EnsureIdle();
    // An empty name counts as blank too, as all_of is true for an empty range. The unsigned char
    // is needed because isspace is undefined for the negative values that bytes of UTF-8 text can
    // have as plain char.
    const bool blank = !name || std::ranges::all_of(*name, [](unsigned char c) { return std::isspace(c); });
    RoomOptions options{
        .Name = blank ? MultiplayerSettings::DefaultRoomName(_profile.Nickname())
                      : MultiplayerSettings::SanitizeRoomName(*name),
        .Capacity = std::clamp(capacity, MultiplayerSettings::MinRoomSize, MultiplayerSettings::MaxRoomSize),
        .City = std::max(0, city),
        .PasswordVerifier = !password || password->empty() ? "" : RoomPassword::CreateVerifier(*password, Draws()),
        .RoomId = std::move(roomId),
        .Listed = listed,
        .Mode = std::move(mode),
        .Data = NewRoomData()};
    BeginRoom();
    // Settled holds the failure as a value, so EndRoom can bring the state back to Idle before the
    // error goes on. Left at Joining, the service would refuse the next attempt.
    const Outcome<> created = co_await _network.CreateRoomAsync(options, _profile.Nickname(), ct).Settled();
    if (!created.Succeeded()) {
        EndRoom();
        created.Rethrow();
    }
    EnsureStillJoining();
    EnterAsHost(options);
}

void MultiplayerRoomService::EnterAsHost(const RoomOptions& options) {
    Room = ListingOf(options);
    _roster.Clear();
    _roster.AddOrUpdate(LocalEntry());
    // Must be set before the broadcast below, which does nothing unless IsHost is true.
    _rosterKnown = true;
    _hostId = LocalId();
    State = RoomServiceState::InRoom;
    Log::Info("{} Opened '{}' for {} in {}", LogTag, Room->Name, Room->Capacity,
              MultiplayerSettings::LocationName(Room->City));
    SendHello();
    BroadcastRoomState();
    OnHostChanged.Raise();
    OnRoomChanged.Raise();
    // The listeners called just above may have left the room, so membership is checked again
    // before going on.
    if (ApplyPendingStart() || !IsInRoom()) return;
    if (!IsQuickRace()) return;
    // A room state received during the join can already have set Playing. FinishRound does not
    // bring a quick race back to Waiting, so there is no later round to stay for.
    if (Phase == RoomPhase::Playing) {
        LeaveAsync("The race started without you").Forget();
        return;
    }
    StartQuickWait();
}

Task<> MultiplayerRoomService::JoinRoomAsync(std::optional<RoomListing> listing, std::optional<std::string> password,
                                             CancellationToken ct) {
    co_await WaitForLeaveAsync(ct);
    EnsureIdle();
    if (!listing) throw std::invalid_argument("listing");
    // These checks come before BeginRoom, so a refusal leaves the service idle with nothing to
    // undo.
    if (!listing->CanJoin())
        throw MultiplayerRoomException(listing->IsFull() ? "The room is full" : "A round is in progress");
    if (listing->IsPrivate()) {
        // A lobby lists only the salt, and the relay checks the password; a whole verifier is checked here.
        if (RoomPassword::CanCheck(listing->PasswordVerifier)) {
            if (!RoomPassword::Check(listing->PasswordVerifier, password.value_or("")))
                throw MultiplayerRoomException("Wrong password");
        } else {
            if (password.value_or("").empty()) throw MultiplayerRoomException("Wrong password");
            // The claim takes the verifier's place in this copy of the listing, which is the one
            // handed to the network and later kept as Room.
            listing->PasswordVerifier = RoomPassword::ClaimFor(listing->PasswordVerifier, *password);
        }
    }
    BeginRoom();
    const Outcome<> joined = co_await _network.JoinRoomAsync(*listing, _profile.Nickname(), ct).Settled();
    if (!joined.Succeeded()) {
        EndRoom();
        try {
            joined.Rethrow();
        } catch (const MultiplayerNetworkException& refused) {
            // The relay's refusals that the player can act on are the room's own.
            const std::string_view why = refused.what();
            // The match is on the exact text, so changing either message on the network side also
            // changes which exception type the caller gets.
            if (why == "Wrong password" || why == TooManyTries) throw MultiplayerRoomException(refused.what());
            throw;
        }
    }
    EnsureStillJoining();
    // Comes before EnterAsGuest, so a player with another version sends no hello and takes no
    // seat.
    co_await EnsureHostOnThisVersionAsync();
    EnterAsGuest(*listing);
}

// Only a version that can be read and differs turns the player away; a missing or unreadable one
// lets the join go on.
Task<> MultiplayerRoomService::EnsureHostOnThisVersionAsync() {
    std::optional<std::string> hostVersion;
    const std::optional<Engine::Bytes> data = _network.ReadRoomData(RaceRoomData::AppVersionKey);
    if (!data || !RaceRoomData::TryReadText(*data, hostVersion) || !hostVersion || *hostVersion == AppVersion)
        co_return;
    Log::Info("{} The room is of app version {}, this is {}: leaving it", LogTag, *hostVersion, AppVersion);
    // OnLeftRoom is not raised, because the room was never entered as far as the player is
    // concerned; the exception carries the reason.
    EndRoom();
    co_await _network.LeaveAsync();
    throw AppVersionMismatchException(*hostVersion, AppVersion);
}

void MultiplayerRoomService::EnterAsGuest(const RoomListing& listing) {
    Room = listing;
    State = RoomServiceState::InRoom;
    // The bots are loaded before a roster is worked through, so that IsBot can tell their ids from
    // people's.
    ReloadBots();
    Log::Info("{} Joined '{}'", LogTag, listing.Name);
    SendHello();
    OnRoomChanged.Raise();
    if (ApplyPendingStart() || !IsInRoom()) return;
    // The previous host may have gone while this player was joining, which leaves this player as
    // master with nobody to send a roster.
    if (_network.IsMaster()) {
        TakeOver();
        return;
    }
    // A RosterWaitSeconds of 0 or less turns the time limit off.
    if (RosterWaitSeconds > 0) WaitForRosterAsync(_roomCts->Token()).Forget();
}

// Gives the host two waits to send a roster and says hello again between them, in case the first
// hello reached nobody. With a RosterWaitSeconds of 5, the player leaves after about 10 s.
Task<> MultiplayerRoomService::WaitForRosterAsync(CancellationToken ct) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A delay that does not succeed means the room's token was cancelled, so there is no room
        // left to wait for.
        if (!(co_await DelayRealtime(RosterWaitSeconds, ct).Settled()).Succeeded()) co_return;
        if (_rosterKnown || !IsActive()) co_return;
        if (_network.IsMaster()) {
            TakeOver();
            co_return;
        }
        if (attempt == 0) SendHello();
    }
    co_await LeaveAsync("Could not join the room");
}

Task<> MultiplayerRoomService::LeaveAsync(std::optional<std::string> reason) {
    // A second call returns at once and does not wait for the first to finish; code that needs the
    // idle state uses WaitForLeaveAsync.
    if (State == RoomServiceState::Idle || State == RoomServiceState::Leaving) co_return;
    State = RoomServiceState::Leaving;
    // Has to go out while still connected. Peers then drop the player at once, without waiting to
    // notice the disconnection.
    _network.Send(MultiplayerMessages::Left(), true);
    if (_roomCts) _roomCts->Cancel();
    // A failure is only logged, since the player is out of the room locally either way.
    const Outcome<> left = co_await _network.LeaveAsync().Settled();
    if (left.Failed()) Log::Warning("{} Leaving the room failed: {}", LogTag, left.Message());
    Log::Info("{} Left the room{}", LogTag, reason ? ": " + *reason : "");
    // Read before EndRoom, which clears Room.
    LastLeftRoomMode = Room ? std::optional(Room->Mode) : std::nullopt;
    EndRoom();
    // Raised after EndRoom, so a listener may start joining another room straight away.
    OnLeftRoom.Raise(reason);
}

// Friends rooms

RoomListing MultiplayerRoomService::FriendsListing(std::string roomId, std::string code) {
    // Made up locally without asking the network, so whether the room exists shows only when it is
    // joined.
    return {.RoomId = std::move(roomId),
            .Name = std::move(code),
            .Capacity = MultiplayerSettings::DefaultRoomSize,
            .Mode = RoomListingData::FriendsMode};
}

namespace {

// The number of possible codes, ten to the power of the length: a length of 4 gives 10000. As a
// constant expression it cannot overflow unnoticed; a length too great for int fails to compile.
constexpr int FriendsCodes = [] {
    int codes = 1;
    for (int digit = 0; digit < MultiplayerSettings::FriendsCodeLength; ++digit)
        codes *= 10;
    return codes;
}();

} // namespace

Task<std::string> MultiplayerRoomService::CreateFriendsRoomAsync(CancellationToken ct) {
    if (IsInRoom()) co_await LeaveAsync();
    for (int attempt = 0;; ++attempt) {
        // Leading zeros are kept, so with a length of 4 a draw of 42 becomes 0042.
        const std::string code =
            fmt::format("{:0{}d}", Draws().Range(0, FriendsCodes), MultiplayerSettings::FriendsCodeLength);
        const int city = _profile.PickRaceCity(Draws());
        const Outcome<> created =
            co_await CreateRoomAsync(code, MultiplayerSettings::DefaultRoomSize, city, std::nullopt, ct,
                                     MultiplayerSettings::FriendsRoomId(code), false, RoomListingData::FriendsMode)
                .Settled();
        if (created.Succeeded()) co_return code;
        try {
            created.Rethrow();
        } catch (const MultiplayerNetworkException& error) {
            // Only a taken code leads to another draw, and the fifth failure in a row, at attempt
            // 4, is passed on. Other errors go to the caller at once.
            if (std::string_view(error.what()) != "That code is taken" || attempt >= 4) throw;
        }
    }
}

Task<> MultiplayerRoomService::JoinFriendsRoomAsync(std::string code, CancellationToken ct) {
    std::string digits;
    // Spaces and dashes are dropped, so 12-34 is read as 1234.
    std::ranges::copy_if(code, std::back_inserter(digits), [](char c) { return c >= '0' && c <= '9'; });
    if (!MultiplayerSettings::IsFriendsCode(digits))
        throw MultiplayerRoomException(fmt::format("Enter a {}-digit code", MultiplayerSettings::FriendsCodeLength));
    // Done only after the code has passed its check, so a mistyped code does not cost the player
    // the present room.
    if (IsInRoom()) co_await LeaveAsync();
    const Outcome<> joined =
        co_await JoinRoomAsync(FriendsListing(MultiplayerSettings::FriendsRoomId(digits), digits), std::nullopt, ct)
            .Settled();
    if (joined.Succeeded()) co_return;
    // The flag carries the result out of the handler, because C++ does not allow co_await inside a
    // catch block.
    bool noSuchRoom = false;
    try {
        joined.Rethrow();
    } catch (const MultiplayerNetworkException& error) {
        if (std::string_view(error.what()) != NoSuchRoom) throw;
        noSuchRoom = true;
    }
    if (!noSuchRoom) co_return;
    // Tells a wrong code from a room kept under the legacy id, so the player hears about the
    // version instead of a missing room.
    if (co_await LegacyFriendsRoomExistsAsync(digits, ct))
        throw AppVersionMismatchException(MultiplayerSettings::LegacyFriendsRoomAppVersion, AppVersion);
    throw MultiplayerRoomException("No room with this code");
}

// Finds out by really joining the legacy room and leaving it at once. BeginRoom is not called, so
// State stays Idle and HandleMessage ignores whatever arrives meanwhile.
Task<bool> MultiplayerRoomService::LegacyFriendsRoomExistsAsync(std::string code, CancellationToken ct) {
    co_await WaitForLeaveAsync(ct);
    EnsureIdle();
    const Outcome<> joined = co_await _network
                                 .JoinRoomAsync(FriendsListing(MultiplayerSettings::LegacyFriendsRoomId(code), code),
                                                _profile.Nickname(), ct)
                                 .Settled();
    if (joined.Succeeded()) {
        co_await _network.LeaveAsync();
        co_return true;
    }
    try {
        joined.Rethrow();
    } catch (const MultiplayerNetworkException& error) {
        const std::string_view message = error.what();
        if (message == NoSuchRoom) co_return false;
        // A refusal for either reason still proves that the room exists.
        if (message == "The room is full" || message == "A round is in progress") co_return true;
        throw;
    }
    co_return false;
}

// Messages

void MultiplayerRoomService::SendHello() {
    // This is how a player gets a seat: the host adds the sender to the roster and answers with a
    // room state.
    const RosterEntry local = LocalEntry();
    _network.Send(MultiplayerMessages::Hello(local.Nickname, local.IconIndex, local.Trophies, local.Look.value_or("")),
                  true);
}

// Does nothing for a guest, so callers need not check first. The whole roster is sent each time,
// so one message is enough to bring a guest up to date.
void MultiplayerRoomService::BroadcastRoomState() {
    if (!IsHost()) return;
    _network.Send(MultiplayerMessages::RoomState(Phase, RoundId, Members(), RoundEndServerMs), true);
}

void MultiplayerRoomService::HandleMessage(const std::string& from, const Engine::Bytes& payload) {
    MultiplayerMessage message;
    if (!IsActive() || from.empty()) return;
    if (!MultiplayerMessages::TryRead(payload, message)) {
        // Once a racer and room, so that a peer sending nothing else cannot fill the log.
        if (_refusedFrom.insert(from).second)
            Log::Warning("{} A message of type {} from {:?} breaks the race's format or bounds: it and any more such "
                         "from that racer are refused",
                         LogTag, static_cast<int>(message.Type), from);
        return;
    }
    switch (message.Type) {
    case MultiplayerMessageType::Hello: return HandleHello(from, message);
    case MultiplayerMessageType::RoomState: return ApplyRoomState(from, message);
    case MultiplayerMessageType::SetReady:
        // Only the host acts on this, and the others learn of it from the broadcast. Ready marks
        // that arrive after the race has started are ignored.
        if (IsHost() && Phase == RoomPhase::Waiting && _roster.SetReady(from, message.Ready)) {
            BroadcastRoomState();
            OnRoomChanged.Raise();
        }
        return;
    case MultiplayerMessageType::Start: return HandleStart(from, message);
    case MultiplayerMessageType::Left:
        if (!IsBot(from)) HandlePeerGone(from);
        return;
    default: return;
    }
}

void MultiplayerRoomService::HandleHello(const std::string& from, const MultiplayerMessage& message) {
    if (IsBot(from)) return;
    const RosterEntry entry{.Id = from,
                            .Nickname = message.Nickname.empty() ? UnknownNickname : message.Nickname,
                            .IconIndex = message.IconIndex,
                            .Trophies = message.Trophies,
                            .Look = message.Look};
    // Guests keep hellos too: if one of them becomes host, TakeOver seats people from this map.
    _hellos[from] = entry;
    if (IsHost()) {
        const bool seated = _roster.Contains(from);
        // Decides who may be seated. A waiting room or a friends room takes anyone, except that a
        // quick race already closed takes only those seated. In other rooms during a race, a hello
        // only updates someone who has a seat.
        const bool admits = Phase == RoomPhase::Waiting || IsFriendsRoom()
                                ? !(IsQuickRace() && !_network.IsRoomOpen() && !seated)
                                : seated;
        if (admits && _roster.AddOrUpdate(entry)) BroadcastRoomState();
        // A person takes the place of a bot. With a capacity of 6, a fifth person joining four
        // others and two bots makes 7, so the last bot goes. While _filling is set,
        // CloseAndGoAsync does this itself after the room has closed.
        if (IsQuickRace() && Phase == RoomPhase::Waiting && !_filling)
            while (_roster.Count() > Room->Capacity && !_bots.empty())
                UnseatLastBot();
    }
    OnRoomChanged.Raise();
}

void MultiplayerRoomService::ApplyRoomState(const std::string& from, const MultiplayerMessage& message) {
    // Only the master's word counts, and a host keeps its own roster. An empty roster is refused,
    // as even a host alone is in its own.
    if (message.Roster.empty() || IsHost() || from != _network.MasterId()) return;
    const std::optional<std::string> hostBefore = HostId();
    _roster.Reset(message.Roster);
    _hostId = from;
    _rosterKnown = true;
    // Keeps what the host knew about people whose hello never came here, in case this player has
    // to take over.
    for (const RosterEntry& entry : Members())
        if (!IsBot(entry.Id)) _hellos[entry.Id] = entry;
    Phase = message.Phase;
    // The round number never goes back: at round 3, a late message about round 2 leaves it at 3.
    RoundId = std::max(RoundId, static_cast<int32_t>(message.RoundId));
    RoundEndServerMs = message.RoundEndServerMs;
    // The host has not seated this player, so the hello is sent again, but only in the phases in
    // which HandleHello could admit a newcomer.
    if (!_roster.Contains(LocalId().value_or("")) && (Phase == RoomPhase::Waiting || IsFriendsRoom()) && IsInRoom())
        SendHello();
    // HostId gives nothing before the first roster, so that roster raises the event here; later
    // changes of master come through HandleMasterChanged.
    if (HostId() != hostBefore) OnHostChanged.Raise();
    OnRoomChanged.Raise();
}

void MultiplayerRoomService::HandleStart(const std::string& from, const MultiplayerMessage& message) {
    if (from != _network.MasterId()) return;
    // Room and State are not set yet, so the start is kept until EnterAsHost or EnterAsGuest
    // applies it. A newer one replaces it.
    if (State == RoomServiceState::Joining) {
        _pendingStart.emplace(from, message);
        return;
    }
    ApplyStart(message);
}

// True means that a start was waiting, not that this player is in the race; callers then skip
// their remaining steps of entering. The start is taken out before it is applied, so it cannot run
// twice.
bool MultiplayerRoomService::ApplyPendingStart() {
    if (!_pendingStart) return false;
    const MultiplayerMessage message = std::exchange(_pendingStart, std::nullopt)->second;
    ApplyStart(message);
    return true;
}

void MultiplayerRoomService::ApplyStart(const MultiplayerMessage& message) {
    if (State != RoomServiceState::InRoom) return;
    RoundId = std::max(RoundId, static_cast<int32_t>(message.RoundId));
    Phase = RoomPhase::Playing;
    _roster.ClearReady();
    // The list in the message decides who races, not the local roster, which may be behind.
    if (std::ranges::find(message.Players, LocalId().value_or("")) != message.Players.end()) {
        BeginRound({.RoundId = message.RoundId,
                    .Players = message.Players,
                    .City = message.City,
                    .PigLevel = message.PigLevel,
                    .AfterFirstFinishSeconds = message.AfterFirstFinishSeconds,
                    .RaceMaxSeconds = message.RaceMaxSeconds,
                    .PlacementSeed = message.PlacementSeed,
                    .Wings = message.Wings});
        return;
    }
    Log::Info("{} Race {} started without us", LogTag, message.RoundId);
    // A quick race has no next round, so a player left out goes; in other rooms the player stays
    // and waits for the race to end.
    if (IsQuickRace())
        LeaveAsync("The race started without you").Forget();
    else
        OnRoomChanged.Raise();
}

void MultiplayerRoomService::BeginRound(RoundStart start) {
    // Set before both events, so their listeners already see the round as running. The host comes
    // here from StartRace and guests from ApplyStart.
    State = RoomServiceState::InRound;
    _roster.ClearReady();
    OnRoomChanged.Raise();
    OnRoundStarting.Raise(start);
}

// Rounds

void MultiplayerRoomService::SetReady(bool ready) {
    // The host has no ready mark to set, as it is the one who starts the race.
    if (State != RoomServiceState::InRoom || Phase != RoomPhase::Waiting || IsHost() || !_rosterKnown) return;
    // Marked here at once, without waiting for the host's answer; the next room state from the
    // host replaces it.
    _roster.SetReady(LocalId().value_or(""), ready);
    _network.Send(MultiplayerMessages::SetReady(ready), true);
    OnRoomChanged.Raise();
}

void MultiplayerRoomService::Go() {
    if (!CanGo()) return;
    // A quick race is first closed to newcomers and its seats settled; other rooms start with the
    // roster as it stands.
    if (IsQuickRace())
        CloseAndGoAsync(0, _roomCts->Token()).Forget();
    else
        StartRace();
}

// The host makes the draws for the whole race here and sends the results, so every racer starts
// from the same values. Callers must have checked that this player is host and the room is
// waiting.
void MultiplayerRoomService::StartRace() {
    Phase = RoomPhase::Playing;
    RoundEndServerMs = 0;
    ++RoundId;
    // Friends rooms go through the cities in turn, a quick race draws one, and other rooms keep
    // the city they were opened with.
    const int city = IsFriendsRoom() ? NextFriendsCity() : IsQuickRace() ? _profile.PickRaceCity(Draws()) : Room->City;
    RoundStart start{.RoundId = RoundId, .City = city};
    for (const RosterEntry& entry : Members())
        start.Players.push_back(entry.Id);
    start.PigLevel = _profile.PickPigLevel(city, Draws());
    start.AfterFirstFinishSeconds = _profile.AfterFirstFinishSeconds();
    start.RaceMaxSeconds = _profile.RaceMaxSeconds();
    start.PlacementSeed = Draws().Range(0, std::numeric_limits<int>::max());
    start.Wings = _profile.PickRaceWings(city, Draws());
    PublishPhase(RoomPhase::Playing, 0);
    // Kept in the room data so that the next round goes on from this city even under another host.
    if (IsFriendsRoom()) _network.WriteRoomData(RaceRoomData::CityKey, RaceRoomData::WriteInt(city));
    // HandOverToRacer looks in this list for a new host. It does not act for quick races, so they
    // store none.
    if (!IsQuickRace()) {
        std::vector<std::string> people;
        for (const std::string& id : start.Players)
            if (!IsBot(id)) people.push_back(id);
        _network.WriteRoomData(RaceRoomData::RacersKey, RaceRoomData::WriteIds(people));
    }
    _network.Send(MultiplayerMessages::Start(start.RoundId, start.Players, start.City, start.PigLevel,
                                             start.AfterFirstFinishSeconds, start.RaceMaxSeconds, start.PlacementSeed,
                                             start.Wings),
                  true);
    Log::Info("{} GO: race {} with {} players and {} bots", LogTag, RoundId, HumanCount(), _bots.size());
    BeginRound(start);
    // Comes after BeginRound, which clears the ready marks, so the roster sent out has them
    // cleared.
    BroadcastRoomState();
}

// With cities 1, 3 and 4, a stored 3 gives 4 and a stored 4 goes round to 1. A stored 2, no longer
// in the list, also gives 1. With nothing stored the city is drawn, and with no cities it is 0.
int MultiplayerRoomService::NextFriendsCity() {
    const std::vector<int> cities = _profile.RaceCities();
    if (cities.empty()) return 0;
    int32_t previous = 0;
    const std::optional<Engine::Bytes> data = _network.ReadRoomData(RaceRoomData::CityKey);
    if (!data || !RaceRoomData::TryReadInt(*data, previous)) return _profile.PickRaceCity(Draws());
    const auto at = std::ranges::find(cities, previous);
    if (at == cities.end() || std::next(at) == cities.end()) return cities.front();
    return *std::next(at);
}

// False means that the wait was cut short. A delay of 0 or less returns true without looking at
// the token.
Task<bool> MultiplayerRoomService::PauseAsync(float seconds, CancellationToken ct) {
    if (seconds <= 0) co_return true;
    co_return (co_await DelayRealtime(seconds, ct).Settled()).Succeeded();
}

Task<> MultiplayerRoomService::CloseAndGoAsync(float delaySeconds, CancellationToken ct) {
    // Only one start may be under way. The flag also keeps Go and AddBotAsync out and stops
    // HandleHello from removing bots meanwhile.
    if (_filling) co_return;
    _filling = true;
    // Asked again after each wait, since the host, the phase or the room itself may have changed
    // by then.
    const auto stillStarting = [this] {
        return IsHost() && Phase == RoomPhase::Waiting && State == RoomServiceState::InRoom;
    };
    // Everything is passed in as parameters because a coroutine's frame holds those, while a
    // lambda's captures stay in the lambda object and may be gone when it resumes.
    const auto run = [](MultiplayerRoomService* self, float delay, CancellationToken token,
                        std::function<bool()> starting) -> Task<> {
        if (!co_await self->PauseAsync(delay, token) || !starting()) co_return;
        co_await self->CloseAndSettleAsync(token);
        if (!starting()) co_return;
        // People who got in before the room closed take seats from bots until the roster fits the
        // capacity.
        while (self->Members().size() > static_cast<size_t>(self->Room->Capacity) && !self->_bots.empty())
            self->UnseatLastBot();
        // Someone alone gets one bot, so the race has at least two racers.
        if (self->Members().size() <= 1) self->SeatBot();
        self->StartRace();
    };
    const Outcome<> outcome = co_await run(this, delaySeconds, ct, stillStarting).Settled();
    // Reached after a failure too, thanks to Settled; otherwise the flag would block any further
    // start in this room.
    _filling = false;
    if (outcome.Failed()) {
        Log::Exception(outcome.Error());
        LeaveAsync("Could not start the race").Forget();
    }
}

Task<> MultiplayerRoomService::CloseAndSettleAsync(CancellationToken ct) {
    // The relay's list at closing decides who races; the rest of the method brings the roster into
    // line with it.
    const std::vector<std::string> members = co_await _network.CloseRoomAsync(ct);
    const std::optional<std::string> local = LocalId();
    const double deadline = Time::RealtimeSinceStartup() + HelloWaitSeconds;
    // True while a member is still connected but neither seated nor known from a hello. Those who
    // have disconnected are not waited for.
    const auto unknown = [&] {
        const std::vector<std::string>& peers = _network.Peers();
        return std::ranges::any_of(members, [&](const std::string& id) {
            return id != local && !_hellos.contains(id) && !_roster.Contains(id) &&
                   std::ranges::find(peers, id) != peers.end();
        });
    };
    // HelloWaitSeconds limits the wait; someone still silent after that gets no seat.
    while (unknown() && Time::RealtimeSinceStartup() < deadline)
        co_await NextFrame(ct);
    for (const std::string& id : members)
        if (id != local && !_roster.Contains(id))
            if (const auto hello = _hellos.find(id); hello != _hellos.end()) _roster.AddOrUpdate(hello->second);
    // Goes over a copy, because Remove changes the roster. Bots are passed over, as they have no
    // connection and so are not in the relay's list.
    for (const RosterEntry& entry : std::vector(Members()))
        if (entry.Id != local && !IsBot(entry.Id) && std::ranges::find(members, entry.Id) == members.end())
            _roster.Remove(entry.Id);
    BroadcastRoomState();
}

// Each player keeps the end time, but only the host publishes it: in seconds with the phase, in
// milliseconds in the room state.
void MultiplayerRoomService::PublishRoundEnd(int64_t roundEndServerMs) {
    RoundEndServerMs = roundEndServerMs;
    if (!IsHost()) return;
    PublishPhase(RoomPhase::Playing, ServerTime::MillisecondsToSeconds(roundEndServerMs));
    BroadcastRoomState();
}

// Phase is left at Playing, so the player is back in the room but can neither get ready nor start
// a race until the round is over.
void MultiplayerRoomService::SitOutRound() {
    if (State != RoomServiceState::InRound) return;
    State = RoomServiceState::InRoom;
    Log::Info("{} Sitting race {} out", LogTag, RoundId);
    OnRoomChanged.Raise();
}

// Takes ids off the stored list of racers, so that HandOverToRacer does not choose them as host.
// The roster is not touched.
void MultiplayerRoomService::DropFromRound(const std::vector<std::string>& ids) {
    std::vector<std::string> racers;
    const std::optional<Engine::Bytes> data = _network.ReadRoomData(RaceRoomData::RacersKey);
    if (!IsHost() || ids.empty() || !data || !RaceRoomData::TryReadIds(*data, racers)) return;
    std::erase_if(racers, [&](const std::string& id) { return std::ranges::find(ids, id) != ids.end(); });
    _network.WriteRoomData(RaceRoomData::RacersKey, RaceRoomData::WriteIds(racers));
}

void MultiplayerRoomService::FinishRound() {
    if (!IsInRoom()) return;
    RoundEndServerMs = 0;
    _roster.ClearReady();
    State = RoomServiceState::InRoom;
    // A quick race keeps the Playing phase, so CanGo stays false and it cannot start a second
    // round. In other rooms guests also turn to Waiting here, without waiting for the host's
    // message.
    if (!IsQuickRace()) {
        Phase = RoomPhase::Waiting;
        if (IsHost()) {
            PublishPhase(RoomPhase::Waiting, 0);
            BroadcastRoomState();
        }
    }
    OnRoomChanged.Raise();
}

// Peers and the host

void MultiplayerRoomService::HandlePeerConnected(const std::string&) {
    if (!IsInRoom()) return;
    // The newcomer has missed whatever was sent before, so everyone introduces themselves again
    // and the host adds the roster.
    SendHello();
    BroadcastRoomState();
}

// Can run twice for one person, for the Left message and then for the disconnection; the second
// time the roster has nothing to remove and it stops there.
void MultiplayerRoomService::HandlePeerGone(const std::string& id) {
    if (id.empty() || IsBot(id)) return;
    _hellos.erase(id);
    if (!IsActive() || !_roster.Remove(id)) return;
    Log::Info("{} {} left the room", LogTag, id);
    BroadcastRoomState();
    OnRoomChanged.Raise();
}

void MultiplayerRoomService::HandleMasterChanged(const std::string& masterId) {
    if (!IsActive()) return;
    if (_network.IsMaster()) {
        // A new master who is sitting out a race first tries to pass the role to someone in it,
        // and hosts only if that finds nobody.
        if (!HandOverToRacer()) TakeOver();
        return;
    }
    const std::optional<std::string> before = _hostId;
    _hostId = masterId;
    if (before != _hostId) OnHostChanged.Raise();
    OnRoomChanged.Raise();
}

// Gives the role to the first stored racer who is still connected and returns true. False means
// that this player should take over.
bool MultiplayerRoomService::HandOverToRacer() {
    if (State != RoomServiceState::InRoom || Phase != RoomPhase::Playing || IsQuickRace()) return false;
    std::vector<std::string> racers;
    const std::optional<Engine::Bytes> data = _network.ReadRoomData(RaceRoomData::RacersKey);
    if (data && RaceRoomData::TryReadIds(*data, racers)) {
        const std::vector<std::string>& peers = _network.Peers();
        for (const std::string& id : racers)
            if (std::ranges::find(peers, id) != peers.end()) {
                Log::Info("{} Handing the room over to {}, who is in the race", LogTag, id);
                _network.HandOverMaster(id);
                HostOnUnlessHandedOverAsync(_roomCts->Token()).Forget();
                return true;
            }
    }
    Log::Info("{} Nobody from race {} is left: the room waits for the next one", LogTag, RoundId);
    // Set before returning, so TakeOver publishes a waiting room and admits people by the rules
    // for one.
    Phase = RoomPhase::Waiting;
    RoundEndServerMs = 0;
    return false;
}

Task<> MultiplayerRoomService::HostOnUnlessHandedOverAsync(CancellationToken ct) {
    if (!co_await PauseAsync(HandOverWaitSeconds, ct)) co_return;
    // The relay refused the hand-over: the room is not left without a host.
    if (IsActive() && _network.IsMaster() && _hostId != LocalId()) TakeOver();
}

// Turns a guest's knowledge into a host's roster: people who are gone are removed, connected ones
// known from hellos are added, and then the bots. Only then does it broadcast.
void MultiplayerRoomService::TakeOver() {
    const std::optional<std::string> local = LocalId();
    Log::Info("{} Hosting the room now{}", LogTag,
              _hostId && !_hostId->empty() && _hostId != local ? " (after " + *_hostId + ")" : "");
    ReloadBots();
    const std::vector<std::string> peers = _network.Peers();
    for (const RosterEntry& entry : std::vector(Members()))
        if (entry.Id != local && !IsBot(entry.Id) && std::ranges::find(peers, entry.Id) == peers.end())
            _roster.Remove(entry.Id);
    _roster.AddOrUpdate(LocalEntry());
    // The same rule as in HandleHello, so a change of host does not let in anyone the old host
    // would have refused.
    const bool admits = (Phase == RoomPhase::Waiting || IsFriendsRoom()) && (!IsQuickRace() || _network.IsRoomOpen());
    for (const std::string& peer : peers)
        if (!_roster.Contains(peer) && admits)
            if (const auto hello = _hellos.find(peer); hello != _hellos.end()) _roster.AddOrUpdate(hello->second);
    for (const BotSeat& bot : _bots)
        _roster.AddOrUpdate(EntryOf(bot));
    // IsHost depends on this, so it must come before the broadcast.
    _rosterKnown = true;
    _hostId = local;
    BroadcastRoomState();
    PublishPhase();
    // Picks up the quick race where the old host left it: an open room goes on waiting, while a
    // closed one was about to start and is started now.
    if (IsQuickRace() && Phase == RoomPhase::Waiting && State == RoomServiceState::InRoom) {
        if (_network.IsRoomOpen())
            StartQuickWait();
        else if (!_manualBots)
            CloseAndGoAsync(0, _roomCts->Token()).Forget();
    }
    OnHostChanged.Raise();
    OnRoomChanged.Raise();
}

void MultiplayerRoomService::PublishPhase() {
    // A quick race that is closed but still waiting publishes nothing, since it is already on its
    // way to starting.
    if (Phase == RoomPhase::Playing)
        PublishPhase(RoomPhase::Playing, ServerTime::MillisecondsToSeconds(RoundEndServerMs));
    else if (!IsQuickRace() || _network.IsRoomOpen())
        PublishPhase(RoomPhase::Waiting, 0);
}

void MultiplayerRoomService::PublishPhase(RoomPhase phase, int64_t roundEndSeconds) {
    // The last argument is true while waiting and, in friends rooms, during a race as well, in
    // line with HandleHello taking newcomers there in either phase.
    _network.SetPhaseAsync(phase, roundEndSeconds, phase == RoomPhase::Waiting || IsFriendsRoom()).Forget();
}

void MultiplayerRoomService::HandleRoomDataChanged(const std::string& key) {
    // The other keys need no handling here, as they are read at the moment they are needed.
    if (!IsActive() || key != RaceRoomData::BotsKey) return;
    ReloadBots();
    if (IsHost())
        for (const BotSeat& bot : _bots)
            _roster.AddOrUpdate(EntryOf(bot));
    OnRoomChanged.Raise();
}

void MultiplayerRoomService::ReloadBots() {
    std::vector<BotSeat> stored;
    const std::optional<Engine::Bytes> data = _network.ReadRoomData(RaceRoomData::BotsKey);
    if (!data || !RaceRoomData::TryReadBots(*data, stored)) return;
    // The host writes this list, so a shorter one in the store is taken to be behind its own: with
    // two bots here and one stored, the two stay.
    if (IsHost() && stored.size() < _bots.size()) return;
    _bots = std::move(stored);
}

void MultiplayerRoomService::HandleConnectionLost() {
    if (IsActive()) LeaveAsync("Connection lost").Forget();
}

void MultiplayerRoomService::RefreshLocalIdentity() {
    if (!IsActive()) return;
    SendHello();
    // The host updates its own entry directly; a guest's entry is updated by the host when the
    // hello arrives.
    if (IsHost() && _roster.AddOrUpdate(LocalEntry())) BroadcastRoomState();
    OnRoomChanged.Raise();
}

// Quick races

Task<> MultiplayerRoomService::QuickMatchAsync(CancellationToken ct) {
    if (IsInRoom()) co_await LeaveAsync();
    co_await WaitForLeaveAsync(ct);
    EnsureIdle();
    // The options describe the room to open if no match is found. The lobby depends on the app
    // version, which keeps players of other versions apart.
    const RoomOptions options{.Name = "Quick race",
                              .Capacity = MultiplayerSettings::DefaultRoomSize,
                              .City = _profile.PickRaceCity(Draws()),
                              .PasswordVerifier = "",
                              .Mode = RoomListingData::QuickMode,
                              .Lobby = MultiplayerSettings::QuickRaceLobby(AppVersion),
                              .Data = NewRoomData()};
    BeginRoom();
    const Outcome<bool> matched = co_await _network.QuickMatchAsync(options, _profile.Nickname(), ct).Settled();
    if (!matched.Succeeded()) {
        EndRoom();
        matched.Rethrow();
    }
    EnsureStillJoining();
    // True means that a new room was opened for this player, who then hosts it.
    if (matched.Value()) {
        EnterAsHost(options);
        co_return;
    }
    co_await EnsureHostOnThisVersionAsync();
    // Built from this player's own options, so the city in it is only the local draw; the city
    // raced comes with the start message.
    RoomListing listing = ListingOf(options);
    EnterAsGuest(listing);
}

void MultiplayerRoomService::StartQuickWait() {
    const auto wait = static_cast<int64_t>(_profile.QuickRaceWaitSeconds() * 1000);
    const int64_t now = _network.ServerNowMs();
    int64_t stored = 0;
    const std::optional<Engine::Bytes> data = _network.ReadRoomData(RaceRoomData::FillAtKey);
    // The stored time is kept if other people are waiting, so a change of host does not make them
    // wait from the beginning. Someone alone gets a fresh wait.
    if (People().size() < 2 || !data || !RaceRoomData::TryReadMs(*data, stored) || stored < 1) {
        _fillAtServerMs = now + wait;
        _network.WriteRoomData(RaceRoomData::FillAtKey, RaceRoomData::WriteMs(_fillAtServerMs));
    } else {
        _fillAtServerMs = stored;
    }
    // A stored time can only shorten the wait, never stretch it past a full one from now.
    const int64_t deadline = std::min(_fillAtServerMs, now + wait);
    _fillAtServerMs = deadline;
    // The checks are laid out from where the wait would have begun. With a wait of 20 s and 8 s
    // left, that is 12 s ago, and the loop below skips the checks already past. The last may come
    // no later than a second before the deadline.
    _botChecks = QuickRaceBotPlan::CheckTimes(deadline - wait, deadline, deadline - 1000, Draws());
    _nextBotCheck = 0;
    while (_nextBotCheck < _botChecks.size() && _botChecks[_nextBotCheck] < now)
        ++_nextBotCheck;
    _peopleAtPartStart = People();
    if (QuickRaceAutoFill && !_manualBots) QuickWaitAsync(_roomCts->Token()).Forget();
}

bool MultiplayerRoomService::QuickWaitGoesOn() const {
    return IsHost() && Phase == RoomPhase::Waiting && State == RoomServiceState::InRoom && IsQuickRace() &&
           !_manualBots;
}

Task<> MultiplayerRoomService::QuickWaitAsync(CancellationToken ct) {
    // A step that returns true has handed over to CloseAndGoAsync, so the polling ends.
    while (!ct.IsCancelled() && QuickWaitGoesOn() && !QuickWaitStep())
        if (!(co_await DelayRealtime(0.25, ct).Settled()).Succeeded()) co_return;
}

// One look at the quick wait, in order: a full room starts after a short delay, a wait that has
// run out starts at once, and otherwise at most one bot check that has come due is made.
bool MultiplayerRoomService::QuickWaitStep() {
    if (_filling) return true;
    if (!QuickWaitGoesOn()) return false;
    std::optional<float> startDelay;
    if (_roster.Count() >= Room->Capacity)
        startDelay = FullRoomStartDelaySeconds;
    else if (_network.ServerNowMs() >= _fillAtServerMs)
        startDelay = 0.0f;
    else {
        if (_nextBotCheck >= _botChecks.size() || _botChecks[_nextBotCheck] > _network.ServerNowMs()) return false;
        const std::set<std::string> people = People();
        const bool someoneCame =
            std::ranges::any_of(people, [this](const std::string& id) { return !_peopleAtPartStart.contains(id); });
        // Each check compares with the people present at the one before, so a newcomer holds off
        // only one bot.
        _peopleAtPartStart = people;
        const int check = static_cast<int>(_nextBotCheck++);
        // Drawn even when it will not be used, so the number of draws does not depend on who came.
        const double roll = Draws().NextDouble();
        if (someoneCame) {
            Log::Info("{} Bot check {}: {}", LogTag, check + 1, "someone came");
            return false;
        }
        if (!QuickRaceBotPlan::TakesBot(check, someoneCame, roll, _profile.QuickRaceBotJoinChance())) {
            Log::Info("{} Bot check {}: {}", LogTag, check + 1, "no bot this time");
            return false;
        }
        SeatBot();
        if (_roster.Count() < Room->Capacity) return false;
        startDelay = FullRoomStartDelaySeconds;
    }
    CloseAndGoAsync(*startDelay, _roomCts->Token()).Forget();
    return true;
}

// Does not look at the capacity; the callers do. The store is written and the roster sent once,
// after all the bots are in.
void MultiplayerRoomService::AddBots(int count) {
    if (count < 1) return;
    std::vector<RosterEntry> humans;
    for (const RosterEntry& entry : Members())
        if (!IsBot(entry.Id)) humans.push_back(entry);
    for (int i = 0; i < count; ++i) {
        // Members is asked anew for each bot, so the profile also sees the bots just added.
        const BotSeat bot = _profile.CreateBot(Draws(), humans, Members());
        _bots.push_back(bot);
        _roster.AddOrUpdate(EntryOf(bot));
    }
    _network.WriteRoomData(RaceRoomData::BotsKey, RaceRoomData::WriteBots(_bots));
    std::vector<std::string> names;
    for (const BotSeat& bot : _bots)
        names.push_back(bot.Nickname);
    Log::Info("{} {} bot(s) join: {}", LogTag, count, fmt::join(names, ", "));
    BroadcastRoomState();
}

void MultiplayerRoomService::SeatBot() {
    AddBots(1);
    // Bots do not connect, so the relay is told how many seats are left for people: a capacity of
    // 6 with 2 bots leaves 4.
    _network.SetSeatCount(Room->Capacity - static_cast<int>(_bots.size()));
    OnRoomChanged.Raise();
}

Task<> MultiplayerRoomService::AddBotAsync(CancellationToken) {
    if (!IsHost() || State != RoomServiceState::InRoom || Phase != RoomPhase::Waiting || _filling)
        throw MultiplayerRoomException("Only the host of a waiting room can add a bot");
    if (!IsQuickRace()) throw MultiplayerRoomException("Friends rooms race without bots");
    if (_roster.Count() >= Room->Capacity) throw MultiplayerRoomException("The room is full");
    // Ends the automatic wait, as QuickWaitGoesOn turns false; from then on the host starts the
    // race with Go.
    _manualBots = true;
    SeatBot();
    co_return;
}

void MultiplayerRoomService::UnseatLastBot() {
    if (_bots.empty()) return;
    // Copied first, because pop_back destroys the seat and the log still needs the name.
    const std::string nickname = _bots.back().Nickname;
    _roster.Remove(_bots.back().Id);
    _bots.pop_back();
    _network.WriteRoomData(RaceRoomData::BotsKey, RaceRoomData::WriteBots(_bots));
    _network.SetSeatCount(Room->Capacity - static_cast<int>(_bots.size()));
    Log::Info("{} {} gives its seat to a person", LogTag, nickname);
    BroadcastRoomState();
}

} // namespace Vostrelin
