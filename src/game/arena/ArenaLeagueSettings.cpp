/*
 * Maps the arena's configuration to its fields and answers questions about it: how long a season
 * window lasts, which league, look or reward belongs to an id, and who a bot is. Lookups are
 * linear and the first match wins. Rewards flow from the settings through the provider, which
 * picks the range for a place, to the converter, which turns currency names into payable rewards.
 * The leagues and their rewards are there only after the two Load methods have filled them; until
 * then the lookups find nothing.
 */
#include "game/arena/ArenaLeagueSettings.h"

#include "engine/core/Strings.h"
#include "engine/ui/Text.h"
#include "game/economy/rewards/Rewards.h"

#include <fmt/format.h>

namespace Vostrelin {

void ArenaPlaceRange::Describe(Fields& f) {
    f("Min", Min);
    f("Max", Max);
}

TimeSpan ArenaSettingsConfig::WeeklyEventEntry::GetDuration() const {
    // Friday 5 to Monday 1 gives -4, and adding a week makes it 3 days. From hour 10 to hour 8
    // that window lasts 3 * 24 + 8 - 10 = 70 hours.
    int days = static_cast<int>(EndDay) - static_cast<int>(StartDay);
    if (days < 0) days += 7;
    if (EndHour < StartHour && days == 0) return TimeSpan::Zero();
    return TimeSpan::FromHours(days * 24 + EndHour - StartHour);
}

bool ArenaSettingsConfig::WeeklyEventEntry::IsValid() const {
    // Days compare by number with Sunday as 0, so a window over the week's end, such as Friday 5
    // to Monday 1, is refused here although GetDuration can measure it.
    if (EndDay < StartDay) return false;
    if (EndDay != StartDay) return true;
    // Only a window within one day has its hours compared; equal hours, which would last no time,
    // are refused.
    return EndsAtMidnight() || StartHour < EndHour;
}

void ArenaSettingsConfig::WeeklyEventEntry::Describe(Fields& f) {
    f("StartDay", StartDay);
    f("EndDay", EndDay);
    f("StartHour", StartHour);
    f("EndHour", EndHour);
}

void ArenaSettingsConfig::Describe(Fields& f) {
    f("IsFeatureEnabled", IsFeatureEnabled);
    f("SoftDisable", SoftDisable);
    f("ArenaActivityConfig", ArenaActivityConfig);
}

void ArenaLeagueId::Describe(Fields& f) {
    f("id", id);
    f("name", name);
}

void ArenaLeague::Describe(Fields& f) {
    f("Id", Id);
    f("ParticipantsCount", ParticipantsCount);
    f("TargetCoins", TargetCoins);
    f("BotDistribution", BotDistribution);
    f("PromotionPlaceRange", PromotionPlaceRange);
    f("DemotionPlaceRange", DemotionPlaceRange);
}

void LeagueReward::Describe(Fields& f) {
    f("Name", Name);
    f("Amount", Amount);
}

void LeagueRewardRange::Describe(Fields& f) {
    f("PlaceRange", PlaceRange);
    f("Rewards", Rewards);
}

void LeagueRewardConfiguration::Describe(Fields& f) {
    f("LeagueId", LeagueId);
    f("RewardRanges", RewardRanges);
}

void ArenaTextMaterial::Describe(Fields& f) {
    f.Optional("FaceColor", FaceColor);
    f.Optional("Outline", Outline);
    f.Optional("OutlineColor", OutlineColor);
}

void ArenaTextMaterial::ApplyTo(Text& text) const {
    // The colour goes first and the outline last, so that the league's own outline is the one that
    // stays.
    text.SetColor(FaceColor);
    if (Outline) text.SetOutline(*Outline, OutlineColor);
}

void ArenaLeagueDataEntry::Describe(Fields& f) {
    f("LeagueId", LeagueId);
    f("DisplayName", DisplayName);
    f("Icon", Icon);
    f("Delemeter", Delemeter);
    f("Info", Info);
    f("MainUserBackground", MainUserBackground);
    f("MainUserNumberBackgroundColor", MainUserNumberBackgroundColor);
    f("MainUserCoinsBackgroundColor", MainUserCoinsBackgroundColor);
    f("GlowBackgroundColor", GlowBackgroundColor);
    f.Optional("LeagueNameMaterial", LeagueNameMaterial);
    f.Optional("UserTextsMaterial", UserTextsMaterial);
}

// The leagues and the league rewards are not described here: they come from their own remote keys
// through the Load methods.
void ArenaLeagueSettings::Describe(Fields& f) {
    f("LeagueData", LeagueData);
    f("_tierIdsOrder", _tierIdsOrder);
    f("_botNicknames", _botNicknames);
    f("_botAvatars", _botAvatars);
    f("_guestNicknameChance", _guestNicknameChance);
    f("_defaultPlayerNickname", _defaultPlayerNickname);
    f("_defaultPlayerAvatar", _defaultPlayerAvatar);
}

Sprite ArenaLeagueSettings::GetBotAvatar(int index) const {
    if (_botAvatars.empty()) return _defaultPlayerAvatar;
    const int count = BotAvatarCount();
    // The double remainder keeps a negative index in range: with 5 pictures, -1 gives (-1 + 5) % 5
    // = 4, and 7 gives 2.
    return _botAvatars[static_cast<size_t>(((index % count) + count) % count)];
}

// The pointer leads into the settings' own list, so it must not be kept across
// LoadArenaLeagueConfig, which replaces that list. Leagues without an Id are passed over, which is
// why a league found here can have its Id read unchecked.
const ArenaLeague* ArenaLeagueSettings::FindLeague(std::string_view leagueId) const {
    for (const ArenaLeague& league : GetLeagues())
        if (league.Id && league.Id->id == leagueId) return &league;
    return nullptr;
}

// The tier order decides when there is one. If its first id names no loaded league the answer is
// null; the first league of the list stands in only for an empty order.
const ArenaLeague* ArenaLeagueSettings::GetFirstTier() const {
    if (!_tierIdsOrder.empty()) return FindLeague(_tierIdsOrder.front());
    return GetLeagues().empty() ? nullptr : &GetLeagues().front();
}

const ArenaLeagueDataEntry* ArenaLeagueSettings::GetLeagueData(std::string_view leagueId) const {
    for (const ArenaLeagueDataEntry& entry : LeagueData)
        if (entry.LeagueId == leagueId) return &entry;
    return nullptr;
}

// The name of the look comes first, then the name in the remote league list, and an id with
// neither gives an empty string.
std::string ArenaLeagueSettings::GetLeagueName(std::string_view leagueId) const {
    if (const ArenaLeagueDataEntry* entry = GetLeagueData(leagueId); entry && !entry->DisplayName.empty())
        return entry->DisplayName;
    if (const ArenaLeague* league = FindLeague(leagueId); league && !league->Id->name.empty()) return league->Id->name;
    return {};
}

Sprite ArenaLeagueSettings::GetLeagueIcon(std::string_view leagueId) const {
    const ArenaLeagueDataEntry* entry = GetLeagueData(leagueId);
    return entry ? entry->Icon : Sprite();
}

void ArenaLeagueSettings::GetRandomBotIdentity(SeededRandom& random, std::set<std::string>& seated,
                                               std::string& nickname, Sprite& avatar) const {
    // All draws come before the first branch. Moving one into a branch would shift the random
    // sequence for every later bot of the same seed.
    const double r = random.NextDouble();
    const int guest = random.NextInt(0, 99999);
    const int name = random.NextInt(0, std::max(1, static_cast<int>(_botNicknames.size())));
    const int picture = random.NextInt(0, std::max(1, BotAvatarCount()));
    const int count = static_cast<int>(_botNicknames.size());
    nickname.clear();
    // A blank entry at the drawn index leads to a guest name, like a low draw. Otherwise the
    // search goes once round the list from that index: with 4 names and a draw of 2 it tries 2, 3,
    // 0, 1.
    if (r > _guestNicknameChance && count > 0 && !Strings::IsBlank(_botNicknames[static_cast<size_t>(name)]))
        for (int step = 0; step < count && nickname.empty(); ++step) {
            std::string pick = Strings::Trim(_botNicknames[static_cast<size_t>((name + step) % count)]);
            // Names are compared and seated in trimmed form, so two entries that differ only in
            // outer spaces count as one name.
            if (!pick.empty() && !seated.contains(pick)) nickname = std::move(pick);
        }
    // Runs when no listed name was taken, and counts up from the drawn number until a guest name
    // is free. After Guest_99999 comes Guest_00000.
    for (int step = 0; nickname.empty() || seated.contains(nickname); ++step)
        nickname = fmt::format("Guest_{:05}", (guest + step) % 100000);
    seated.insert(nickname);
    avatar = _botAvatars.empty() ? _defaultPlayerAvatar : _botAvatars[static_cast<size_t>(picture)];
}

std::vector<LeagueRewardRange> ArenaLeagueRewardProvider::GetRewardRangesForLeague(std::string_view leagueId) const {
    // The first configuration with this id decides; a second one for the same league is not merged
    // in.
    for (const LeagueRewardConfiguration& configuration : _settings.GetLeagueRewards())
        if (configuration.LeagueId == leagueId) return configuration.RewardRanges;
    return {};
}

std::vector<LeagueReward> ArenaLeagueRewardProvider::GetRewardsForLeague(std::string_view leagueId, int rating) const {
    // Ranges without a PlaceRange hold no place and are skipped. With ranges 1 to 1 and 2 to 5,
    // place 3 gets the rewards of the second.
    for (const LeagueRewardRange& range : GetRewardRangesForLeague(leagueId))
        if (range.PlaceRange && range.PlaceRange->IsInRange(rating)) return range.Rewards;
    return {};
}

namespace ArenaLeagueRewardConverter {

// IsPayable must come before the conversion: it guarantees that the name parses, so the optional
// can be read without a check.
RewardList Convert(const std::vector<LeagueReward>& rewards) {
    RewardList converted;
    for (const LeagueReward& reward : rewards)
        if (IsPayable(reward))
            converted.push_back(std::make_shared<CurrencyReward>(*TryParseCurrency(reward.Name), reward.Amount));
    return converted;
}

bool IsPayable(const LeagueReward& reward) {
    // The amount is checked first, so an entry of 0 is dropped without a warning even when its
    // name is unknown.
    if (reward.Amount == 0) return false;
    if (TryParseCurrency(reward.Name)) return true;
    Log::Warning("[ArenaLeagues] Unsupported league reward '{}' skipped", reward.Name);
    return false;
}

std::optional<Currency> TryParseCurrency(std::string_view rewardName) {
    // Only spaces are removed, and the rest must match a listed name in full: "Skip It" becomes
    // "skipit" and is found, "skip-it" is not.
    const std::string name = Strings::ToLower(Strings::Replace(rewardName, " ", ""));
    if (name == "coin" || name == "coins") return Currency::Coins;
    if (name == "ruby" || name == "rubies") return Currency::Rubies;
    if (name == "ticket" || name == "tickets") return Currency::Tickets;
    if (name == "food") return Currency::Food;
    if (name == "skipit" || name == "skipits") return Currency::Skipits;
    if (name == "nitro") return Currency::Nitro;
    return std::nullopt;
}

} // namespace ArenaLeagueRewardConverter

namespace ArenaTimeFormatter {

std::string Format(TimeSpan timeLeft) {
    // Fractions of a second are cut off, not rounded, so 59.9 seconds show as "0m 59s".
    const int64_t seconds = std::max<int64_t>(0, static_cast<int64_t>(timeLeft.TotalSeconds()));
    // Each unit is what is left after the larger one: 93784 seconds are 1 day, 2 hours, 3 minutes
    // and 4 seconds, shown as "1d 2h". At exactly 3600 seconds the text turns from minutes to "1h
    // 00m".
    const int64_t days = seconds / 86400, hours = seconds / 3600 % 24, minutes = seconds / 60 % 60;
    if (days >= 1) return fmt::format("{}d {}h", days, hours);
    if (seconds < 3600) return fmt::format("{}m {:02}s", minutes, seconds % 60);
    return fmt::format("{}h {:02}m", hours, minutes);
}

} // namespace ArenaTimeFormatter
} // namespace Vostrelin
