#pragma once

#include "engine/core/DateTime.h"
#include "engine/core/Palette.h"
#include "engine/core/SeededRandom.h"
#include "engine/ui/Sprite.h"
#include "game/common/Currency.h"
#include "game/common/Game.h"
#include "game/economy/rewards/IReward.h"

#include <set>
#include <string>

namespace Engine {
class Text;
}

namespace Vostrelin {

/// 1-based places, both ends included.
struct ArenaPlaceRange {
    int Min = 0;
    int Max = 0;

    bool IsSingle() const { return Min == Max; }
    bool IsInRange(int value) const { return Min <= value && value <= Max; }
    void Describe(Fields& f);
};

/// The season windows, remote key "arena".
struct ArenaSettingsConfig {
    struct WeeklyEventEntry {
        /// By name, or by number from Sunday 0 to Saturday 6.
        DayOfWeek StartDay = DayOfWeek::Sunday;
        DayOfWeek EndDay = DayOfWeek::Sunday;
        int StartHour = 0;
        /// 24: the end of the end day.
        int EndHour = 0;

        /// Over the end of the week when the end day comes before the start day. A window that starts and ends on one
        /// day with its end hour before its start hour is empty.
        TimeSpan GetDuration() const;
        bool EndsAtMidnight() const { return EndHour == 24; }
        /// Never ends on a day before it starts; on one day, ends after it starts or at midnight.
        bool IsValid() const;
        void Describe(Fields& f);
    };
    struct ActivityConfig {
        std::vector<WeeklyEventEntry> WeeklyEventEntries;
        void Describe(Fields& f) { f("WeeklyEventEntries", WeeklyEventEntries); }
    };

    bool IsFeatureEnabled = true;
    /// No new season starts; a running one ends normally.
    bool SoftDisable = false;
    ActivityConfig ArenaActivityConfig;

    void Describe(Fields& f);
};

struct ArenaLeagueId {
    std::string id;
    std::string name;
    void Describe(Fields& f);
};

/// One league of the arena's ladder, remote key "arena_leagues".
struct ArenaLeague {
    std::optional<ArenaLeagueId> Id;
    int ParticipantsCount = 0;
    uint64_t TargetCoins = 0;
    /// The bots' strategies, read by their simulation.
    Json BotDistribution;
    std::optional<ArenaPlaceRange> PromotionPlaceRange;
    std::optional<ArenaPlaceRange> DemotionPlaceRange;

    void Describe(Fields& f);
};

struct ArenaLeaguesConfig {
    std::vector<ArenaLeague> Leagues;
    void Describe(Fields& f) { f("Leagues", Leagues); }
};

/// A currency by name and an amount; also an entry of the saved rewards not yet taken.
struct LeagueReward {
    std::string Name;
    uint32_t Amount = 0;
    void Describe(Fields& f);
};

struct LeagueRewardRange {
    std::optional<ArenaPlaceRange> PlaceRange;
    std::vector<LeagueReward> Rewards;
    void Describe(Fields& f);
};

struct LeagueRewardConfiguration {
    std::string LeagueId;
    std::vector<LeagueRewardRange> RewardRanges;
    void Describe(Fields& f);
};

/// Remote key "arena_leagues_rewards".
struct ArenaLeagueRewardsConfig {
    std::vector<LeagueRewardConfiguration> LeagueRewards;
    void Describe(Fields& f) { f("LeagueRewards", LeagueRewards); }
};

/// The look of one arena league.
/// How a league writes its name: the colour, and an outline of its own in place of the one the colour would get.
struct ArenaTextMaterial {
    Color FaceColor = Color::White;
    std::optional<float> Outline;
    Color OutlineColor = Palette::Ink;

    void Describe(Fields& f);
    void ApplyTo(Text& text) const;
};

struct ArenaLeagueDataEntry {
    std::string LeagueId;
    std::string DisplayName;
    Sprite Icon;
    Sprite Delemeter;
    Sprite Info;
    Sprite MainUserBackground;
    Color MainUserNumberBackgroundColor = Color(1, 1, 1, 1);
    Color MainUserCoinsBackgroundColor = Color(1, 1, 1, 1);
    Color GlowBackgroundColor = Color(1, 1, 1, 1);
    /// The league's name, where the arena's screens write it; without one the text keeps its own look.
    std::optional<ArenaTextMaterial> LeagueNameMaterial;
    /// The texts of the player's pinned row; without one they keep the row's own look.
    std::optional<ArenaTextMaterial> UserTextsMaterial;

    void Describe(Fields& f);
};

/// The arena's looks, bot names and pictures, and the two remote lists once loaded. The weekly leagues name their
/// bots from it too.
class ArenaLeagueSettings {
public:
    void Describe(Fields& f);

    const std::vector<std::string>& TierIdsOrder() const { return _tierIdsOrder; }
    const std::vector<std::string>& BotNicknames() const { return _botNicknames; }
    int BotAvatarCount() const { return static_cast<int>(_botAvatars.size()); }
    Sprite GetBotAvatar(int index) const;
    float GuestNicknameChance() const { return _guestNicknameChance; }
    const std::string& DefaultPlayerNickname() const { return _defaultPlayerNickname; }
    const Sprite& DefaultPlayerAvatar() const { return _defaultPlayerAvatar; }

    const ArenaLeague* GetFirstTier() const;
    const ArenaLeague* FindLeague(std::string_view leagueId) const;
    const ArenaLeagueDataEntry* GetLeagueData(std::string_view leagueId) const;
    std::string GetLeagueName(std::string_view leagueId) const;
    Sprite GetLeagueIcon(std::string_view leagueId) const;
    const std::vector<ArenaLeague>& GetLeagues() const { return _leagues.Leagues; }
    const std::vector<ArenaLeagueDataEntry>& GetLeagueEntries() const { return LeagueData; }
    const std::vector<LeagueRewardConfiguration>& GetLeagueRewards() const { return _arenaLeagueRewards.LeagueRewards; }
    void LoadArenaLeagueConfig(std::vector<ArenaLeague> leagues) { _leagues.Leagues = std::move(leagues); }
    void LoadArenaLeagueRewardsConfig(ArenaLeagueRewardsConfig rewards) { _arenaLeagueRewards = std::move(rewards); }

    /// Four draws, always, so that a seed gives the same bots: a guest name or one of the names, and a picture.
    /// No name sits twice at one table: a pick that lands on a name in `seated` takes the next free one, and the
    /// name taken joins `seated`.
    void GetRandomBotIdentity(SeededRandom& random, std::set<std::string>& seated, std::string& nickname,
                              Sprite& avatar) const;

    std::vector<ArenaLeagueDataEntry> LeagueData;

private:
    std::vector<std::string> _tierIdsOrder;
    std::vector<std::string> _botNicknames;
    std::vector<Sprite> _botAvatars;
    float _guestNicknameChance = 0.5f;
    std::string _defaultPlayerNickname = "You";
    Sprite _defaultPlayerAvatar;
    ArenaLeaguesConfig _leagues;
    ArenaLeagueRewardsConfig _arenaLeagueRewards;
};

/// The rewards of a place in an arena league.
class ArenaLeagueRewardProvider {
public:
    explicit ArenaLeagueRewardProvider(const ArenaLeagueSettings& settings) : _settings(settings) {}
    /// The first range that holds the place decides, even when it pays nothing.
    std::vector<LeagueReward> GetRewardsForLeague(std::string_view leagueId, int rating) const;
    std::vector<LeagueRewardRange> GetRewardRangesForLeague(std::string_view leagueId) const;

private:
    const ArenaLeagueSettings& _settings;
};

namespace ArenaLeagueRewardConverter {
/// Currency rewards of every entry above 0 whose name is a currency; the others are warned of and skipped.
RewardList Convert(const std::vector<LeagueReward>& rewards);
/// Whether `Convert` keeps the entry: an amount above 0 of a currency; an unknown name is warned of here.
bool IsPayable(const LeagueReward& reward);
/// Without spaces and case: "coins", "Ru bies", "TICKET" are names of currencies.
std::optional<Currency> TryParseCurrency(std::string_view rewardName);
} // namespace ArenaLeagueRewardConverter

namespace ArenaTimeFormatter {
/// "2d 5h", "3h 05m" or, under an hour, "4m 07s" (the last minute too: "0m 15s"); a negative time counts as none.
std::string Format(TimeSpan timeLeft);
} // namespace ArenaTimeFormatter

} // namespace Vostrelin
