#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class ContentItemLauncher;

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
    Ref<ContentItemLauncher> TakeCoin();
    Ref<ContentItemLauncher> CreateInstance();

    Template _contentItemTemplate;
    Ref<Node> _spawnTransform; ///< the controller itself when missing
    float _contentItemDelay = 0.08f;
    int _initialPoolSize = 40;
    float _minCoinThreshold = 500;
    float _maxCoinThreshold = 20000;
    int _minItemCount = 10;
    int _maxItemCount = 50;

    /// Oldest first. Made with the controller, and as bursts need more; they stay below this node, so they go when it
    /// does.
    std::deque<Ref<ContentItemLauncher>> _pool;
};

} // namespace Vostrelin
