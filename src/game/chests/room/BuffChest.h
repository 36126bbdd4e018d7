#pragma once

#include "game/chests/ChestBase.h"

namespace Engine {
class ParticleSystem;
}

namespace Vostrelin {

class BuffService;
class CoinLaunchController;
class CurrencyService;

/// The chest of the chest room. It rises out of the ground as its cooldown runs, and opens in a burst of coins.
class BuffChest final : public ChestBase {
public:
    /// Paid as the chest opens, multiplied by the coin multiplier; the reward popup shows it and pays what its video
    /// adds.
    void SetCoinReward(double amount) { _pendingCoinReward = amount; }
    /// Starts the next cooldown and pays the coins, in one save, and then the opening. When the chest cannot open, or
    /// the disk refuses, raises `OnCooldownActive` with nothing changed.
    void TryOpen(CancellationToken ct);
    bool CanOpen() const;
    /// Whether the running cooldown may be skipped; false without a buff service.
    bool CanSkip() const;
    /// How far the cooldown has run, from 0 to 1: as far out of the ground as the chest stands while it runs.
    float GetShowLongProgress() const;
    Task<> PlayOpenAsync(CancellationToken ct) override;

    /// Until stopped, the chest stands as far out of the ground as the cooldown has run.
    void PlayShowLong() { _followsCooldown = true; }
    void StopShowLong();
    Task<> RiseToIdleAsync(float startProgress, float duration, CancellationToken ct);

    void Describe(Fields& f) override;

    Event<> OnCooldownActive;
    Event<> OnAllContentItemsLaunched;
    Event<> OnChestClosed;

private:
    void Construct() override;
    void Update() override;
    Task<> Show(CancellationToken ct) override;
    void RandomizeAndSavePosition();
    Task<> OpenSequence(CancellationToken ct);
    Task<> ShakeAsync(CancellationToken ct);
    /// The coin burst; without a launcher, no coins fly.
    Task<> LaunchContentItemsAsync(CancellationToken ct);
    void HoldRiseAt(float progress);

    std::vector<Ref<ParticleSystem>> _openParticles;
    float _shakeDuration = 1.5f;
    float _shakeStrength = 0.12f;
    Ref<CoinLaunchController> _coinLaunchController;
    Ref<Node> _spawnAreaCenter;
    Vector2 _spawnAreaSize{6, 6};
    Injected<BuffService> _buffService{*this};
    Injected<CurrencyService> _currency{*this};

    double _pendingCoinReward = 0;
    bool _followsCooldown = false;
};

} // namespace Vostrelin
