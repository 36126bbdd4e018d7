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
    Task<> LaunchOneAsync(Vector3 spawnPoint, float delay, CancellationToken ct);
    Ref<ContentItemLauncher> TakeCoin();

    Template _contentItemTemplate;
    float _contentItemDelay = 0.08f;
    float _minCoinThreshold = 500;
    float _maxCoinThreshold = 20000;
    int _minItemCount = 10;
    int _maxItemCount = 50;

    /// Coins are made as bursts need them, and then kept. They stay below this node, so they go when it does.
    std::deque<Ref<ContentItemLauncher>> _pool;
};

} // namespace Vostrelin
