#pragma once

#include "game/chests/ContentItemPool.h"

namespace Vostrelin {

/// A fountain of coins, the richer the larger the reward. It credits nothing.
class CoinLaunchController final : public Component {
public:
    /// Ends when the last coin has been thrown. Cancelling leaves those in the air to their fate.
    Task<> LaunchAsync(double coinReward, CancellationToken ct);
    void LaunchForget(double coinReward) { LaunchAsync(coinReward, DestroyToken()).Forget(); }
    int CalcItemCount(double coinReward) const;

    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    Task<> LaunchOneAsync(Vector3 spawnPoint, float delay, CancellationToken ct);

    Template _contentItemTemplate;
    Ref<Node> _spawnTransform; ///< the controller itself when missing
    float _contentItemDelay = 0.08f;
    int _initialPoolSize = 40;
    float _minCoinThreshold = 500;
    float _maxCoinThreshold = 20000;
    int _minItemCount = 10;
    int _maxItemCount = 50;

    /// Below this node; none without a coin.
    std::optional<ContentItemPool> _pool;
};

} // namespace Vostrelin
