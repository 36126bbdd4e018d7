/*
 * Holds the remote settings and the saved profile of the online races, and answers from them who
 * the player is, which cities, pig levels and wings a race may take, and what a bot looks like.
 * The identity is made on demand: the first request for a nickname or icon draws one and saves it,
 * while the setters also raise OnIdentityChanged. PostInitialize reads the config, so that has to
 * be loaded before it. From then on, level changes pass through RevalidateAvailability and new
 * connections through HandleConnected.
 */
#include "game/race/MultiplayerService.h"

#include "engine/content/Content.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "game/analytics/AnalyticsService.h"
#include "game/config/LenientConfigReader.h"
#include "game/device/time/TimeService.h"
#include "game/levels/LevelController.h"
#include "game/pet/TamagochiController.h"
#include "game/race/MultiplayerAnalytics.h"
#include "game/race/PhotonReachabilityProbe.h"
#include "game/race/leaderboard/RaceLeaderboardClient.h"
#include "game/race/network/IMultiplayerNetwork.h"
#include "game/race/protocol/RaceRoomData.h"
#include "game/rules/MultiplayerSettings.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/skins/SkinsService.h"

#include <fmt/format.h>

#include <cmath>

namespace Vostrelin {

namespace {

constexpr char MultiplayerConfigKey[] = "multiplayer";

/// "Pig" and three digits: the default of an earlier release, which counts as no name.
bool IsOldDefaultNickname(std::string_view nickname) {
    // Pig123 matches; Pig12, Pig1234 and Pig12a do not.
    return nickname.size() == 6 && nickname.starts_with("Pig") &&
           std::ranges::all_of(nickname.substr(3), [](char c) { return c >= '0' && c <= '9'; });
}

/// A new stream for each pick of the player's own identity, as a fresh clock-seeded generator would be.
RandomGenerator NewGenerator() {
    return RandomGenerator(Random::Shared().NextBits());
}

template <class T>
std::shared_ptr<T> LoadAsset(const char* path) {
    // A missing asset gives null, not an error, and the callers below remember that result too.
    if (!Content::Exists(path)) return nullptr;
    return Content::Load<T>(path);
}

} // namespace

// These strings are the keys of the remote document, so the C++ names can change freely but the
// keys cannot.
void MultiplayerConfig::Describe(Fields& f) {
    f("enabled", Enabled);
    f("unlock_level", UnlockLevel);
    f("preview_from_level", PreviewFromLevel);
    f("after_first_finish_seconds", AfterFirstFinishSeconds);
    f("race_max_seconds", RaceMaxSeconds);
    f("race_cities", RaceCities);
    f("quick_race_wait_seconds", QuickRaceWaitSeconds);
    f("quick_race_bot_join_chance", QuickRaceBotJoinChance);
    f("silence_timeout_seconds", SilenceTimeoutSeconds);
    f("bot_trophies_delta_min", BotTrophiesDeltaMin);
    f("bot_trophies_delta_max", BotTrophiesDeltaMax);
    f("profile_enabled", ProfileEnabled);
    f("profile_backend", ProfileBackend);
    f("profile_import_limit", ProfileImportLimit);
    f("ticketsConfig", Tickets);
    f("race_prizes", RacePrizes);
    f("photon_protocol", PhotonProtocol);
    f("season_rewards", SeasonRewards);
    f("season_number_offset", SeasonNumberOffset);
}

bool MultiplayerConfig::UsesPlayFab() const {
    return RaceProfileBackend::IsPlayFab(ProfileBackend);
}

// The profile is saved under these keys; renaming one would lose what players have stored.
void MultiplayerData::Describe(Fields& f) {
    f("Nickname", Nickname);
    f("NicknameChosen", NicknameChosen);
    f("SuggestedNickname", SuggestedNickname);
    f("IconIndex", IconIndex);
    f("Trophies", Trophies);
    f("Unlocked", Unlocked);
    f("WebSocketsUntil", WebSocketsUntil);
}

MultiplayerService::MultiplayerService(IRemoteConfigProvider& provider, Lazy<LevelController> levels,
                                       IMultiplayerNetwork& network, AnalyticsService& analytics, TimeService& time,
                                       Lazy<SkinsService> skins, Lazy<SwagBoxService> swag,
                                       Lazy<TamagochiController> pet, Lazy<RaceLeaderboardClient> seasonBoard)
    : RemoteConfigService("Multiplayer", MultiplayerConfigKey, provider), _levels(levels), _network(network),
      _analytics(analytics), _time(time), _skins(skins), _swag(swag), _pet(pet), _seasonBoard(seasonBoard) {
    // Subscribed in the constructor, so a connection made before PostInitialize is heard as well.
    _network.OnConnected.Subscribe(this, &MultiplayerService::HandleConnected);
}

int64_t MultiplayerService::NowUnixSeconds() const {
    return _time.GetWallClockTimeUtc().ToUnixSeconds();
}

void MultiplayerService::ApplyProtocol() {
    // The saved WebSockets term is compared with the clock only when this runs, hence the calls at
    // start and after each connection.
    _network.SetUseWebSockets(
        PhotonProtocolChoice::UseWebSockets(Config().PhotonProtocol, Data().WebSocketsUntil, NowUnixSeconds()));
    _network.SetSignInWithPlayFab(Config().UsesPlayFab());
}

void MultiplayerService::HandleConnected(const ConnectionReport& report) {
    // A failure to save or to report is logged here and does not reach the network code that
    // raised the event.
    try {
        // After a fallback, WebSockets are remembered for RememberSeconds from now, and the term
        // is saved so that it outlasts the session. It has to be written before ApplyProtocol,
        // which reads it.
        if (report.FellBack()) {
            Data().WebSocketsUntil = NowUnixSeconds() + PhotonProtocolChoice::RememberSeconds;
            Save();
        }
        ApplyProtocol();
        const bool forced = PhotonProtocolChoice::IsForcedByConfig(Config().PhotonProtocol);
        _analytics.TrySendEvent(MultiplayerAnalytics::Connected,
                                {{"protocol", report.UsedWebSockets ? "wss" : "udp"},
                                 {"reason", PhotonProtocolChoice::Reason(report, forced)},
                                 {"seconds", std::nearbyint(static_cast<double>(report.Seconds) * 10) / 10},
                                 {"region", report.Region},
                                 {"auth", _network.SignInWithPlayFab() ? "playfab" : "anonymous"}});
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

void MultiplayerService::LoadRemoteConfig() {
    std::vector<std::string> problems;
    // A document that does not parse leaves races on their defaults rather than stopping the boot.
    _configuration = LenientConfigReader::ReadText<MultiplayerConfig>(
        _remoteConfigProvider.GetJson(MultiplayerConfigKey), MultiplayerConfigKey, problems);
    for (const std::string& problem : problems)
        Log::Error("[Multiplayer] Remote config '{}': {}", MultiplayerConfigKey, problem);
}

Task<> MultiplayerService::PostInitialize(CancellationToken) {
    // Without progress the feature opens only by the saved latch or a developer's unlock.
    if (LevelController* levels = _levels.Get())
        levels->OnLevelChanged.Subscribe(this, [this](int) { RevalidateAvailability(); });
    // The latch comes before the widget state, so a player already past the unlock level starts
    // with it set. The state is stored without raising OnAvailabilityChanged;
    // MultiplayerFeatureGate makes its first Refresh by itself.
    LatchUnlock();
    _widgetState = WidgetState();
    ApplyProtocol();
    return {};
}

int MultiplayerService::ProgressLevelIndex() const {
    const LevelController* levels = _levels.Get();
    return levels ? levels->ProgressLevelIndex() : -1;
}

// A negative UnlockLevel means that progress does not unlock the races; without that test a
// progress of 0 would pass a level of -1. With a level of 5, progress 4 fails and 5 passes.
bool MultiplayerService::ReachedUnlockCity() const {
    return _levels.Get() && Config().UnlockLevel >= 0 && ProgressLevelIndex() >= Config().UnlockLevel;
}

FeatureWidgetState MultiplayerService::WidgetState() const {
    return FeaturePreview::Resolve(IsEnabled(), IsUnlocked(), Config().PreviewFromLevel, ProgressLevelIndex());
}

void MultiplayerService::LatchUnlock() {
    // Progress sets the latch and nothing here takes it back, so a higher UnlockLevel in a later
    // config leaves it in place.
    if (Data().Unlocked || !ReachedUnlockCity()) return;
    Data().Unlocked = true;
    Save();
}

void MultiplayerService::RevalidateAvailability() {
    LatchUnlock();
    // The event is raised only when the state differs, and after the new one is stored. A level
    // gained without any effect on the widget stays silent.
    if (const FeatureWidgetState state = WidgetState(); state != _widgetState) {
        _widgetState = state;
        OnAvailabilityChanged.Raise();
    }
}

// Sets the latch regardless of progress and saves it, so the unlock outlasts the session.
void MultiplayerService::ForceUnlock() {
    Data().Unlocked = true;
    Save();
    RevalidateAvailability();
}

const AvatarNicknameConfig* MultiplayerService::Looks() {
    // An empty optional means not yet looked for; a null pointer inside it means looked for and
    // absent. A missing asset is therefore searched for only once.
    if (!_looks) _looks = LoadAsset<AvatarNicknameConfig>(MultiplayerSettings::LooksResource);
    return _looks->get();
}

const RaceIdentityGenerator& MultiplayerService::Identities() {
    if (!_identities) {
        const AvatarNicknameConfig* looks = Looks();
        if (!looks) Log::Error("[Multiplayer] Resources/AvatarsNickNameConfig is missing: guest nicknames, no avatars");
        // The generator is built even without the asset, from an empty list of names and a single
        // icon, so callers need no null check.
        _identities.emplace(looks ? looks->_nicknames : std::vector<std::string>{},
                            looks ? static_cast<int>(looks->_avatars.size()) : 1);
    }
    return *_identities;
}

const RaceLevelsConfig* MultiplayerService::RaceLevels() {
    if (_raceLevels) return _raceLevels->get();
    try {
        _raceLevels = LoadAsset<RaceLevelsConfig>(MultiplayerSettings::RaceLevelsResource);
    } catch (const JsonError& error) {
        // A host that cannot read it still races, as with no file at all.
        Log::Warning("[Multiplayer] {} cannot be read, so races take pig level {} and the cities' own wings: {}",
                     MultiplayerSettings::RaceLevelsResource, MultiplayerConfig::DefaultPigLevel, error.what());
        // Assigning null still fills the optional, so the failed read is not repeated and the
        // warning appears once.
        _raceLevels = nullptr;
    }
    return _raceLevels->get();
}

std::string MultiplayerService::Nickname() {
    const std::optional<std::string>& saved = Data().Nickname;
    // A name the player chose stays, even one that looks like the old default.
    if (saved && !Strings::IsBlank(*saved) && (Data().NicknameChosen || !IsOldDefaultNickname(*saved))) return *saved;
    // The icon is settled first, because the name is drawn for it and IconIndex may itself have to
    // pick and save one.
    const int icon = IconIndex();
    RandomGenerator random = NewGenerator();
    Data().Nickname = Identities().NicknameFor(icon, random);
    Save();
    return *Data().Nickname;
}

void MultiplayerService::SetNickname(std::string_view nickname) {
    const std::string clean = MultiplayerSettings::SanitizeNickname(nickname);
    // A name with nothing left after cleaning is refused and the old one stays. NicknameChosen is
    // not set here; that takes a separate call of MarkNicknameChosen.
    if (clean.empty() || clean == Data().Nickname) return;
    Data().Nickname = clean;
    Save();
    OnIdentityChanged.Raise();
}

int MultiplayerService::IconIndex() {
    const int count = IconCount();
    // A saved index beyond the present icons, such as 12 when there are 10, is replaced by a newly
    // drawn one.
    if (Data().IconIndex >= 0 && Data().IconIndex < count) return Data().IconIndex;
    RandomGenerator random = NewGenerator();
    Data().IconIndex = Identities().NextIconIndex(random, {});
    // Only a name that IsPreset recognises is redrawn to go with the new icon; any other is kept.
    if (Identities().IsPreset(Data().Nickname.value_or("")))
        Data().Nickname = Identities().NicknameFor(Data().IconIndex, random);
    Save();
    return Data().IconIndex;
}

void MultiplayerService::SetIconIndex(int index) {
    const int count = IconCount();
    // Wraps in both directions: with 10 icons, 10 gives 0 and -1 gives 9. The count is added
    // because % keeps the sign of its left side. The count must not be 0.
    const int wrapped = ((index % count) + count) % count;
    if (wrapped == Data().IconIndex) return;
    Data().IconIndex = wrapped;
    // The name follows the icon only while it is a preset that the player has not chosen, so
    // picking an avatar does not overwrite a chosen name.
    if (!Data().NicknameChosen && Identities().IsPreset(Data().Nickname.value_or(""))) {
        RandomGenerator random = NewGenerator();
        Data().Nickname = Identities().NicknameFor(wrapped, random);
    }
    Save();
    OnIdentityChanged.Raise();
}

// From here on Nickname() keeps the saved name even if it looks like the old default, and
// SetIconIndex no longer swaps it.
void MultiplayerService::MarkNicknameChosen() {
    if (Data().NicknameChosen) return;
    Data().NicknameChosen = true;
    Save();
}

const std::string& MultiplayerService::SuggestedNickname() {
    if (Data().SuggestedNickname.empty()) {
        // Padded to four digits, so 42 gives Player_0042. It is saved, so later calls offer the
        // same name.
        Data().SuggestedNickname = fmt::format("Player_{:04}", Random::Range(0, 10000));
        Save();
    }
    return Data().SuggestedNickname;
}

// Draws afresh on each call and saves nothing, so two calls for one icon may differ.
std::string MultiplayerService::PresetNickname(int iconIndex) {
    RandomGenerator random = NewGenerator();
    return Identities().NicknameFor(iconIndex, random);
}

Sprite MultiplayerService::Icon(int iconIndex) {
    const AvatarNicknameConfig* looks = Looks();
    return looks ? looks->GetAvatar(iconIndex) : Sprite();
}

void MultiplayerService::SetTrophies(int trophies) {
    // Negative counts become 0 before the comparison, so -5 on top of a saved 0 neither saves nor
    // raises the event.
    const int value = std::max(0, trophies);
    if (value == Data().Trophies) return;
    Data().Trophies = value;
    Save();
    OnIdentityChanged.Raise();
}

int MultiplayerService::RoomTrophies() const {
    // Without PlayFab the saved count is shown to the others as it is.
    if (!Config().UsesPlayFab()) return Trophies();
    // The season's, as the board last said and what the races since have won; 0 until the board is known.
    return _seasonBoard->SeasonTrophiesNow(Trophies()).value_or(0);
}

std::vector<int> MultiplayerService::RaceCities() const {
    std::vector<int> cities;
    // Cities outside 0 to 32767 are dropped without a message. A city listed twice stays twice,
    // which makes PickRaceCity draw it more often.
    for (const int city : Config().RaceCities)
        if (city >= 0 && city <= 32767) cities.push_back(city);
    return cities;
}

BotSeat MultiplayerService::CreateBot(RandomGenerator& random, const std::vector<RosterEntry>& humans,
                                      const std::vector<RosterEntry>& seats) {
    // Icons, ids and names to avoid come from all the seats, but the trophies are gathered from
    // the humans alone.
    std::vector<int> icons;
    std::vector<std::string> ids, nicknames;
    for (const RosterEntry& seat : seats) {
        icons.push_back(seat.IconIndex);
        ids.push_back(seat.Id);
        nicknames.push_back(seat.Nickname);
    }
    std::vector<int> trophies;
    for (const RosterEntry& human : humans)
        trophies.push_back(human.Trophies);
    BotSeat bot;
    // The icon comes before the nickname, which is drawn for it and then made unique among the
    // seats. All these draws share one generator, so changing their order changes the bots that a
    // given seed yields.
    bot.IconIndex = Identities().NextIconIndex(random, icons);
    bot.Id = RaceIdentityGenerator::NextId(random, ids);
    bot.Nickname = MultiplayerSettings::UniqueNickname(Identities().NicknameFor(bot.IconIndex, random), nicknames);
    bot.Trophies = RaceIdentityGenerator::BotTrophies(trophies, Config().BotTrophiesDeltaMin,
                                                      Config().BotTrophiesDeltaMax, random);
    bot.Seed = random.Range(0, std::numeric_limits<int>::max());
    return bot;
}

int MultiplayerService::PickRaceCity(RandomGenerator& random) const {
    const std::vector<int> cities = RaceCities();
    return cities.empty() ? 0 : cities[static_cast<size_t>(random.Range(0, static_cast<int>(cities.size())))];
}

// Null when the config is absent, so callers need a fallback of their own.
const RaceLevelConfig* MultiplayerService::RaceLevel(int city) {
    const RaceLevelsConfig* levels = RaceLevels();
    return levels ? levels->For(city) : nullptr;
}

int MultiplayerService::PickPigLevel(int city, RandomGenerator& random) {
    const RaceLevelConfig* level = RaceLevel(city);
    if (!level) return MultiplayerConfig::DefaultPigLevel;
    // Levels outside 0 to MaxPigLevel are removed before the draw, so one draw is enough and each
    // remaining entry has the same chance.
    std::vector<int> usable;
    for (const int pigLevel : level->PigLevels())
        if (pigLevel >= 0 && pigLevel <= MultiplayerConfig::MaxPigLevel) usable.push_back(pigLevel);
    if (usable.empty()) return MultiplayerConfig::DefaultPigLevel;
    return usable[static_cast<size_t>(random.Range(0, static_cast<int>(usable.size())))];
}

int MultiplayerService::PickRaceWings(int city, RandomGenerator& random) {
    const RaceLevelConfig* level = RaceLevel(city);
    if (!level) return -1;
    // Gathers indices into the full list, since RaceWingsAt looks the entry up by that index. If
    // entries 0 and 2 have wings and 1 has none, the result is 0 or 2, not a position in the
    // shortened list.
    std::vector<int> withWings;
    for (size_t i = 0; i < level->Wings().size(); ++i)
        if (level->Wings()[i].wings) withWings.push_back(static_cast<int>(i));
    if (withWings.empty()) return -1;
    return withWings[static_cast<size_t>(random.Range(0, static_cast<int>(withWings.size())))];
}

// Each part is filled in only if its service is there; without a pet the skin level is worked out
// for level 0. Equipped items are included only once the boxes are unlocked.
std::string MultiplayerService::Look() {
    PigLook look;
    if (const SkinsService* skins = _skins.Get()) {
        const SkinConfig& skin = skins->GetSelectedSkin();
        look.SkinId = skin.skinId;
        look.SkinLevel = skin.GetSkinLevel(_pet ? _pet->CurrentLevel() : 0);
    }
    if (const SwagBoxService* swag = _swag.Get(); swag && swag->IsUnlocked()) look.Swag = swag->EquippedIds();
    return look.ToString();
}

std::optional<RaceLevelConfig::WingsEntry> MultiplayerService::RaceWingsAt(int city, int index) {
    const RaceLevelConfig* level = RaceLevel(city);
    // The -1 that PickRaceWings returns for the city's own wings ends here as nullopt, as does an
    // index past the end. The test for a negative index must come before the cast to size_t.
    if (!level || index < 0 || index >= static_cast<int>(level->Wings().size())) return std::nullopt;
    return level->Wings()[static_cast<size_t>(index)];
}

} // namespace Vostrelin
