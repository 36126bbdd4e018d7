#pragma once

#include "game/pet/battles/MogBattlesRemoteConfig.h"
#include "game/saving/AbstractService.h"

#include <array>

namespace Vostrelin {

class FragmentService;
class IRemoteConfigProvider;
class TamagochiController;

/// The looks battles' state and rules: the results, the free battles with their cooldown, those earned with videos,
/// the steered win chance and the pacing of interstitials. The battles open with the pet's level.
class MogBattleService final : public AbstractService<MogBattleData> {
public:
    MogBattleService(FragmentService& fragments, IRemoteConfigProvider& remoteConfig, TamagochiController& pet);

    Task<> PostInitialize(CancellationToken ct) override;

    /// Read anew at every call, so a changed document counts at once.
    MogBattlesRemoteConfig Config() const;
    FeatureWidgetState WidgetState() const;

    /// Battles, wins, losses, draws, streak and best streak.
    std::array<int, 6> Stats() const;
    int Losses() const { return Data().battles - Data().wins - Data().draws; }
    /// -1 when unlimited.
    int BattlesLeft(DateTime nowUtc) const { return Config().BattlesLeft(Data(), nowUtc); }
    int BattlesTotal(DateTime nowUtc) const { return Config().BattlesTotal(Data(), nowUtc); }
    /// Zero while any battle is left.
    TimeSpan FreeAgainIn(DateTime nowUtc) const;
    bool NeedsRv(DateTime nowUtc) const { return Config().NeedsRv(Data(), nowUtc); }

    void RecordStart(bool viaRv, DateTime nowUtc);
    /// Gives a started battle back, when it failed before it was fought.
    void RefundStart();
    /// Positive for a win, zero for a draw, negative for a loss.
    void RecordResult(int verdict);

    /// Counts a battle; true when an interstitial is due.
    bool CountForInterstitial();
    void InterstitialShown() { _battlesSinceAd = 0; }

    void RefreshButton();

    /// After each level-up of the pet.
    Event<> OnUnlockChanged;

private:
    void OnLevelUp(int level);

    FragmentService& _fragments;
    IRemoteConfigProvider& _remoteConfig;
    TamagochiController& _pet;
    int _battlesSinceAd = 0;
};

} // namespace Vostrelin
