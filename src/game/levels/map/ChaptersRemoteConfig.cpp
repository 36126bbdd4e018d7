#include "game/levels/map/ChaptersRemoteConfig.h"

namespace Vostrelin {

void ChapterRewardEntry::Describe(Fields& f) {
    f("ChapterNumber", ChapterNumber);
    f("Rewards", Rewards);
}

void ChaptersRemoteConfig::Describe(Fields& f) {
    f("IsEnabled", IsEnabled);
    f("Chapters", Chapters);
}

RewardList ChaptersRemoteConfig::GetRewards(int chapterIndex) const {
    const auto entry = std::ranges::find(Chapters, chapterIndex + 1, &ChapterRewardEntry::ChapterNumber);
    if (!IsEnabled || entry == Chapters.end()) return {};
    RewardList rewards = entry->Rewards;
    std::erase(rewards, nullptr);
    return rewards;
}

} // namespace Vostrelin
