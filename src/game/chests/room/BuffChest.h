#pragma once

#include "game/chests/ChestBase.h"

namespace Engine {
class ParticleSystem;
}

namespace Vostrelin {

class BuffService;
class CoinLaunchController;

/// The chest of the chest room. It rises out of the ground as its cooldown runs, and opens in a burst of coins.
class BuffChest final : public ChestBase {
public:
    /// Only for the size of the burst: the reward popup pays.
    void SetCoinReward(double amount) { _pendingCoinReward = amount; }
    /// Starts the next cooldown at once, and then the opening.
    void TryOpen(CancellationToken ct);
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
    Task<> ShakeAsync(CancellationToken ct);
    void HoldRiseAt(float progress);

    std::vector<Ref<ParticleSystem>> _openParticles;
    float _shakeDuration = 1.5f;
    float _shakeStrength = 0.12f;
    Ref<CoinLaunchController> _coinLaunchController;
    Ref<Node> _spawnAreaCenter;
    Vector2 _spawnAreaSize{6, 6};
    Injected<BuffService> _buffService{*this};

    double _pendingCoinReward = 0;
    bool _followsCooldown = false;
};

} // namespace Vostrelin
