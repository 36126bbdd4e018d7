#pragma once

#include "game/economy/rewards/IReward.h"

namespace Vostrelin {

enum class FreeResourceAttemptType { Free, RV };
enum class FreeResourceType { Shop, Tamagochi };

/// One level band of a free resource.
struct FreeResourceParams {
    int UnlockLevel = 0;
    /// From the last claim until the claims refill; below 0 counts as 0.
    int ResetTimeSeconds = 3600;
    /// One for each claim of a cycle, in the order they are used.
    std::vector<FreeResourceAttemptType> AttemptTypes;
    RewardList Rewards;

    int MaxPurchases() const { return static_cast<int>(AttemptTypes.size()); }
    void Describe(Fields& f);
};

/// A free resource of the "free_resources" section of "rv". One that names an "item_variant" is a card of the shop.
struct FreeResourceConfigEntry {
    static constexpr char ShopCoinsId[] = "ShopCoins";
    static constexpr char DefaultItemVariant[] = "FreeResourcesYellow";
    static constexpr char DefaultRewardFormula[] = "(a+b+c)/3*4";
    static constexpr char DefaultTutorialRewardFormula[] = "(a+b+c)/3";
    static constexpr char DefaultCrossedOutFormula[] = "a0";

    std::string UniqueId;
    bool IsEnabled = true;
    /// In ascending order of `UnlockLevel`.
    std::vector<FreeResourceParams> Params;

    /// Present for a shop entry: the type of its card.
    std::optional<std::string> ItemVariant;
    std::optional<std::string> RewardFormula;
    bool UseBalance = true;
    std::string TutorialRewardFormula = DefaultTutorialRewardFormula;
    bool TutorialUseBalance = false;
    double FirstRvMultiplier = 2;
    std::string CrossedOutFormula = DefaultCrossedOutFormula;

    bool IsShopEntry() const { return ItemVariant.has_value(); }
    /// The band of the last level at or below `currentLevel`; null when the first band lies above it.
    const FreeResourceParams* GetActiveParams(int currentLevel) const;
    /// The key "item_variant" makes a shop entry, even with no value; a band given as null is left out.
    void Read(const Reader& reader);
    void Describe(Fields& f);
};

struct FreeResourcesRemoteConfig {
    std::vector<FreeResourceConfigEntry> Entries;

    void Describe(Fields& f) { f("entries", Entries); }
};

/// The claims of one free resource.
struct FreeResourceEntry {
    static constexpr int TutorialClaimNone = 0;
    static constexpr int TutorialClaimOffered = 1;
    static constexpr int TutorialClaimTaken = 2;

    std::string Id;
    int RemainingPurchases = 0;
    /// When the claims refill, in ticks; 0 when no reset is pending.
    int64_t ResetTimeTicks = 0;
    int LastMaxPurchases = 0;
    int LastResetSeconds = 0;
    int TutorialFreeClaimState = TutorialClaimNone;
    bool FirstRvBonusPending = false;
    bool EverPurchased = false;

    void Describe(Fields& f);
};

struct FreeResourcesData {
    std::vector<FreeResourceEntry> Entries;

    void Describe(Fields& f) { f("Entries", Entries); }
};

} // namespace Vostrelin
