#pragma once

#include "game/config/RemoteConfigService.h"
#include "game/levels/RaceLevelsConfig.h"
#include "game/race/IMultiplayerProfile.h"
#include "game/race/RaceIdentity.h"
#include "game/race/bots/RaceDevState.h"
#include "game/race/leaderboard/SeasonRewardRow.h"
#include "game/race/profile/RaceProfile.h"
#include "game/rules/MultiplayerSettings.h"
#include "game/tutorial/FeaturePreview.h"

namespace Vostrelin {

class AnalyticsService;
class IMultiplayerNetwork;
class LevelController;
class SkinsService;
class SwagBoxService;
class TamagochiController;
class RaceLeaderboardClient;
class TimeService;
struct ConnectionReport;

/// The remote settings of online races. Members that are absent keep these defaults; lists replace them whole.
struct MultiplayerConfig {
    static constexpr int DefaultPigLevel = 20;
    static constexpr int MaxPigLevel = 1000;

    bool Enabled = true;
    /// A progress level index; negative never unlocks by progress.
    int UnlockLevel = 0;
    /// Negative: no preview.
    int PreviewFromLevel = -1;
    int AfterFirstFinishSeconds = 30;
    int RaceMaxSeconds = 180;
    std::vector<int> RaceCities{0, 1, 2, 3};
    int QuickRaceWaitSeconds = 10;
    float QuickRaceBotJoinChance = 0.5f;
    int SilenceTimeoutSeconds = 60;
    int BotTrophiesDeltaMin = -30;
    int BotTrophiesDeltaMax = 30;
    bool ProfileEnabled = true;
    std::string ProfileBackend = RaceProfileBackend::Local;
    int ProfileImportLimit = 1;
    RaceTicketsConfig Tickets;
    std::vector<RacePrizeRow> RacePrizes = RacePrizeTable::Default();
    std::string PhotonProtocol = "udp";
    /// What the places of a finished season earn; nothing by default.
    std::vector<SeasonRewardRow> SeasonRewards;
    int SeasonNumberOffset = 0;

    void Describe(Fields& f);
    /// "playfab", ignoring case and surrounding blanks.
    bool UsesPlayFab() const;
    int SeasonNumber(int version) const { return std::max(1, version - SeasonNumberOffset + 1); }
};

struct MultiplayerData {
    std::optional<std::string> Nickname;
    /// The player confirmed a nickname of their own.
    bool NicknameChosen = false;
    /// The name offered until the player chooses one; empty until first offered.
    std::string SuggestedNickname;
    /// -1: none yet.
    int IconIndex = -1;
    int Trophies = 0;
    /// Latched: once unlocked, for good.
    bool Unlocked = false;
    /// Unix seconds.
    int64_t WebSocketsUntil = 0;

    void Describe(Fields& f);
};

/// The root of online races, and the player's racer identity (nickname, avatar, trophies) that the leagues, the
/// boards and the settings show as well. Reading the identity may pick and save a generated one.
class MultiplayerService : public RemoteConfigService<MultiplayerConfig, MultiplayerData>, public IMultiplayerProfile {
public:
    MultiplayerService(IRemoteConfigProvider& provider, Lazy<LevelController> levels, IMultiplayerNetwork& network,
                       AnalyticsService& analytics, TimeService& time, Lazy<SkinsService> skins,
                       Lazy<SwagBoxService> swag, Lazy<TamagochiController> pet,
                       Lazy<RaceLeaderboardClient> seasonBoard);

    Task<> PostInitialize(CancellationToken ct) override;

    const MultiplayerConfig& Config() const { return Configuration(); }
    bool IsEnabled() const { return Config().Enabled; }
    bool IsUnlocked() const { return Data().Unlocked || ReachedUnlockCity(); }
    bool ReachedUnlockCity() const;
    bool IsAvailable() const { return IsEnabled() && IsUnlocked(); }
    FeatureWidgetState WidgetState() const;
    int UnlockDisplayLevel() const { return FeaturePreview::DisplayLevel(Config().UnlockLevel); }
    void RevalidateAvailability();
    void ForceUnlock();
    /// Developers: these rows in place of the remote ones, until the game ends.
    void DevSetSeasonRewards(std::vector<SeasonRewardRow> rows) { _configuration.SeasonRewards = std::move(rows); }
    Event<> OnAvailabilityChanged;

    std::string Nickname() override;
    /// Cleaned; an empty or unchanged name is ignored. Does not mark the name as chosen.
    void SetNickname(std::string_view nickname);
    int IconIndex() override;
    /// Wrapped into the avatars; a preset nickname follows the avatar until the player chose one.
    void SetIconIndex(int index);
    int IconCount() { return Identities().IconCount(); }
    bool HasPresetNickname() { return Identities().IsPreset(Nickname()); }
    bool HasChosenNickname() { return Data().NicknameChosen || !HasPresetNickname(); }
    void MarkNicknameChosen();
    std::string PresetNickname(int iconIndex);
    /// The name offered to a player who has not chosen one: drawn once and saved, so that the same one comes back,
    /// also after a restart, until the player saves a name.
    const std::string& SuggestedNickname();
    /// Empty without avatars.
    Sprite Icon(int iconIndex);
    int Trophies() const { return std::max(0, Data().Trophies); }
    void SetTrophies(int trophies);
    /// What other racers see.
    int RoomTrophies() const override;
    /// The outfit that the racer flies in, as its look text: the selected skin at the pet's level, and the worn swag.
    std::string Look() override;
    void RerollLook() { SetIconIndex(IconIndex() + 1); }

    /// The configured cities within 0..32767.
    std::vector<int> RaceCities() const override;
    int PickRaceCity(RandomGenerator& random) const override;
    const RaceLevelConfig* RaceLevel(int city);
    int PickPigLevel(int city, RandomGenerator& random) override;
    /// An index into the city's wings, -1 for the city's own.
    int PickRaceWings(int city, RandomGenerator& random) override;
    std::optional<RaceLevelConfig::WingsEntry> RaceWingsAt(int city, int index);
    /// A tester's override from the developer panel comes before the remote value.
    int AfterFirstFinishSeconds() const override {
        return RaceDevState::AfterFirstFinishSeconds > 0 ? RaceDevState::AfterFirstFinishSeconds
                                                         : std::clamp(Config().AfterFirstFinishSeconds, 1, 600);
    }
    int RaceMaxSeconds() const override {
        return RaceDevState::RaceCapSeconds > 0 ? RaceDevState::RaceCapSeconds
                                                : std::clamp(Config().RaceMaxSeconds, 10, 3600);
    }
    float QuickRaceWaitSeconds() const override {
        if (RaceDevState::QuickWaitSeconds > 0) return static_cast<float>(RaceDevState::QuickWaitSeconds);
        return static_cast<float>(std::clamp(Config().QuickRaceWaitSeconds, 1, 300));
    }
    float QuickRaceBotJoinChance() const override { return std::clamp(Config().QuickRaceBotJoinChance, 0.0f, 1.0f); }
    BotSeat CreateBot(RandomGenerator& random, const std::vector<RosterEntry>& humans,
                      const std::vector<RosterEntry>& seats) override;
    float SilenceTimeoutSeconds() const {
        return std::clamp(static_cast<float>(Config().SilenceTimeoutSeconds), 5.0f,
                          MultiplayerSettings::MaxSilenceTimeoutSeconds);
    }

protected:
    void LoadRemoteConfig() override;

private:
    /// Which way and as whom the next connection goes.
    void ApplyProtocol();
    void HandleConnected(const ConnectionReport& report);
    int64_t NowUnixSeconds() const;
    void LatchUnlock();
    int ProgressLevelIndex() const;
    const AvatarNicknameConfig* Looks();
    const RaceIdentityGenerator& Identities();
    const RaceLevelsConfig* RaceLevels();

    Lazy<LevelController> _levels;
    IMultiplayerNetwork& _network;
    AnalyticsService& _analytics;
    TimeService& _time;
    Lazy<SkinsService> _skins;
    Lazy<SwagBoxService> _swag;
    Lazy<TamagochiController> _pet;
    Lazy<RaceLeaderboardClient> _seasonBoard;
    std::optional<std::shared_ptr<AvatarNicknameConfig>> _looks;
    std::optional<std::shared_ptr<RaceLevelsConfig>> _raceLevels;
    std::optional<RaceIdentityGenerator> _identities;
    FeatureWidgetState _widgetState = FeatureWidgetState::Hidden;
};

} // namespace Vostrelin
