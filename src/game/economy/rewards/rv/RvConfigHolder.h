#pragma once

#include "game/config/RemoteConfigHolderBase.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/economy/rewards/FreeResourcesConfig.h"
#include "game/economy/rewards/rv/MultiplierBarModel.h"

namespace Vostrelin {

/// The video offers of the result screen.
struct LevelFinishRvConfig {
    static constexpr float DefaultRvMultiplierValue = 2;

    bool CurrencyRvEnabled = true;
    bool NitroRvEnabled = true;
    std::vector<MultiplierZone> MultiplierZones; ///< from the bar's edge to its middle
    int MultiplierFromLevel = 0;
    int MultiplierAfterAttempts = 0;
    float MultiplierPointerSpeed = 1.2f;
    bool MultiplierBarEnabled = true;
    float RvMultiplierValue = DefaultRvMultiplierValue;
    int BonusMultiplierAfterMisses = 0;
    std::vector<float> BonusMultiplierValues;
    std::vector<int> AppropriateBoostDiceValues;

    float EffectiveRvMultiplierValue() const {
        return RvMultiplierValue > 1 && std::isfinite(RvMultiplierValue) ? RvMultiplierValue : DefaultRvMultiplierValue;
    }
    void Describe(Fields& f);
};

struct StartWithNitroRvConfig {
    bool Enabled = false;
    int FromLevel = 2;
    int ChargesGranted = 1;
    static constexpr int DefaultShowBelowCharges = 1;
    int ShowBelowCharges = DefaultShowBelowCharges;

    bool ShowsAtCharges(int charges) const { return charges < std::max(1, ShowBelowCharges); }
    void Describe(Fields& f);
};

struct UpgradeCoinsRvConfig {
    static constexpr char DefaultRewardFormula[] = "(a+b+c)/3*2";

    bool Enabled = true;
    std::string RewardFormula = DefaultRewardFormula;
    bool UseBalance = true;
    int FromLevel = 1;
    int FromAttempt = 0;
    int FirstShowAfterSec = 0;
    int CooldownSec = 15;
    int CooldownAttempts = 0;
    int WidgetLiveTimeSec = 15;

    void Describe(Fields& f);
};

struct TamagochiRvConfig {
    bool SkipSleepEnabled = true;

    void Describe(Fields& f) { f("skipSleepEnabled", SkipSleepEnabled); }
};

struct BuffChestRvConfig {
    static constexpr char DefaultRewardFormula[] = "((a+b+c)/3)*0.8";

    std::string RewardFormula = DefaultRewardFormula;
    bool UseBalance = true;
    float RvMultiplier = 3;
    std::optional<float> CooldownMinutes;
    std::optional<int> SkipCost;

    void Describe(Fields& f);
};

struct RvConfig {
    LevelFinishRvConfig LevelFinish;
    FreeResourcesRemoteConfig FreeResources;
    StartWithNitroRvConfig StartWithNitro;
    /// Missing, the upgrade-coins offer is never shown; its window and reward keep the defaults.
    std::optional<UpgradeCoinsRvConfig> UpgradeCoins;
    TamagochiRvConfig Tamagochi;
    /// Missing, the chest has no video multiplier and its cooldown and skip price come from the editor.
    std::optional<BuffChestRvConfig> BuffChest;

    void Describe(Fields& f);
};

/// The remote tuning of every video offer.
class RvConfigHolder final : public RemoteConfigHolderBase<RvConfig> {
public:
    std::string_view RemoteKey() const override { return RemoteConfigKeys::Rv; }

    const LevelFinishRvConfig& LevelFinish() const { return GetRemoteConfig().LevelFinish; }
    const StartWithNitroRvConfig& StartWithNitro() const { return GetRemoteConfig().StartWithNitro; }
    const UpgradeCoinsRvConfig& UpgradeCoins() const {
        static const UpgradeCoinsRvConfig defaults;
        return GetRemoteConfig().UpgradeCoins ? *GetRemoteConfig().UpgradeCoins : defaults;
    }
    /// Whether the "rv" record has the upgrade-coins part at all.
    bool HasUpgradeCoins() const { return GetRemoteConfig().UpgradeCoins.has_value(); }
    /// Null when the "rv" record has no buff-chest part.
    const BuffChestRvConfig* BuffChest() const {
        return GetRemoteConfig().BuffChest ? &*GetRemoteConfig().BuffChest : nullptr;
    }
    const FreeResourcesRemoteConfig& FreeResources() const { return GetRemoteConfig().FreeResources; }
};

} // namespace Vostrelin
