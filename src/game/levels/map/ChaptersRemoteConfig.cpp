/*
 * Looks up what a chapter pays and readies it for a grant. GetRewards copies the list of the
 * chapter's entry, and GetGrantedRewards builds on that copy, giving the boxes in it repeatable
 * seeds.
 */
#include "game/levels/map/ChaptersRemoteConfig.h"

#include "game/economy/rewards/Rewards.h"

namespace Vostrelin {

void ChapterRewardEntry::Describe(Fields& f) {
    f("ChapterNumber", ChapterNumber);
    f("Rewards", Rewards);
}

void ChaptersRemoteConfig::Describe(Fields& f) {
    f("IsEnabled", IsEnabled);
    f("Chapters", Chapters);
    f("AvailableRewards", AvailableRewards);
    f("AvailableCurrencies", AvailableCurrencies);
}

std::string ChaptersRemoteConfig::ToJson() const {
    return Engine::ToJson(*this).dump(2);
}

RewardList ChaptersRemoteConfig::GetRewards(int chapterIndex) const {
    // Indexes count from 0 and chapter numbers from 1, so index 2 finds chapter 3. If two entries
    // share a number, the first wins.
    const auto entry = std::ranges::find(Chapters, chapterIndex + 1, &ChapterRewardEntry::ChapterNumber);
    if (!IsEnabled || entry == Chapters.end()) return {};
    RewardList rewards = entry->Rewards;
    // GetGrantedRewards calls through each element without a null test, so the nulls must go here.
    std::erase(rewards, nullptr);
    return rewards;
}

RewardList ChaptersRemoteConfig::GetGrantedRewards(int chapterIndex, int64_t seed) const {
    RewardList rewards = GetRewards(chapterIndex);
    for (size_t i = 0; i < rewards.size(); ++i) {
        if (const auto* box = rewards[i]->As<SwagBoxReward>()) {
            auto seeded = std::make_shared<SwagBoxReward>(*box); // the config's own stays as it is
            // With seed 7, boxes at places 0 and 2 get 7 and 2007. Places are counted after the
            // nulls are dropped, and rewards that are not boxes count too.
            seeded->Seed = seed + static_cast<int64_t>(i) * 1000;
            rewards[i] = std::move(seeded);
        }
    }
    return rewards;
}

} // namespace Vostrelin
