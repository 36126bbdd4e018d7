/*
 * Turns a level's place in the play order and the player's progress into what its map card does
 * when tapped, how it looks and what its rank badge says. The functions keep no state, so each
 * answer depends on the arguments alone. Ranks are keyed by level until RanksByCard moves them to
 * the cards of one page.
 */
#include "game/levels/map/ChapterMapRules.h"

namespace Vostrelin {

ChapterMapTap ChapterMapRules::CardTap(ChapterMapMode mode, bool cityRevisitEnabled, int levelIndex, Progress progress,
                                       bool canSwitch) {
    using enum ChapterMapTap;
    const bool locked = levelIndex > progress.progressLevel && !progress.looped;
    if (levelIndex < 0 || locked || mode == ChapterMapMode::LevelComplete) return Ignore;
    const bool isCurrent = levelIndex == progress.currentLevel;
    // Decided before the revisit switch is read, so a replay's choice works with revisiting off.
    // The current city and the frontier can be chosen even when `canSwitch` is false.
    if (mode == ChapterMapMode::ReplayChoice)
        return isCurrent || levelIndex == progress.progressLevel || canSwitch ? Choose : Ignore;
    if (!cityRevisitEnabled) return Ignore;
    if (isCurrent) return StayInCity;
    return canSwitch ? SwitchCity : Ignore;
}

ChapterLevelState ChapterMapRules::StateOf(int levelIndex, int currentLevelIndex, bool allCompleted) {
    // Tested first, so that the current city stays Current even when `allCompleted` is true.
    if (levelIndex == currentLevelIndex) return ChapterLevelState::Current;
    return levelIndex < currentLevelIndex || allCompleted ? ChapterLevelState::Completed : ChapterLevelState::Locked;
}

std::string_view ChapterMapRules::AnalyticsSource(ChapterMapMode mode) {
    switch (mode) {
    case ChapterMapMode::LevelComplete: return SourceLevelComplete;
    case ChapterMapMode::ReplayChoice: return SourceReplay;
    default: return SourceSettings;
    }
}

bool ChapterMapRules::ShowsRankBadge(ChapterLevelState state, bool leaderboardEnabled, bool currentPassed) {
    return leaderboardEnabled &&
           (state == ChapterLevelState::Completed || (state == ChapterLevelState::Current && currentPassed));
}

std::string ChapterMapRules::RankBadgeText(std::optional<int> rank) {
    if (rank.value_or(0) == 0) return UnknownRankBadge;
    // 12 gives "RANK 12" and -500 gives "RANK 500+". Widening to 64 bits first keeps abs defined
    // for the smallest int.
    return fmt::format("{}{}{}", RankPrefix, std::abs(int64_t{*rank}), *rank < 0 ? "+" : "");
}

RankTable ChapterMapRules::RanksByCard(const RankTable& byLevel, int firstLevel, int cardCount) {
    RankTable byCard;
    // With `firstLevel` 10 and 5 cards, level 12 lands on card 2 and level 15 is dropped.
    for (const auto& [level, rank] : byLevel)
        if (level >= firstLevel && level < firstLevel + cardCount) byCard[level - firstLevel] = rank;
    return byCard;
}

} // namespace Vostrelin
