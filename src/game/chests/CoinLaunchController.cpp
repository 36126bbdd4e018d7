/*
 * Turns a reward into a number of coins and throws them one by one from a single point.
 * `LaunchAsync` starts one task per coin, each with its own delay, and waits for them all. The
 * coins come from a pool made in `OnCreate`; without a coin template there is no pool and a launch
 * ends at once.
 */
#include "game/chests/CoinLaunchController.h"

#include "game/chests/ContentItemLauncher.h"

namespace Vostrelin {

REGISTER_COMPONENT(CoinLaunchController);

void CoinLaunchController::Describe(Fields& f) {
    f.Optional("_contentItemTemplate", _contentItemTemplate);
    f.Optional("_spawnTransform", _spawnTransform);
    f("_contentItemDelay", _contentItemDelay);
    f("_initialPoolSize", _initialPoolSize);
    f("_minCoinThreshold", _minCoinThreshold);
    f("_maxCoinThreshold", _maxCoinThreshold);
    f("_minItemCount", _minItemCount);
    f("_maxItemCount", _maxItemCount);
}

void CoinLaunchController::OnCreate() {
    if (_contentItemTemplate) _pool.emplace(_contentItemTemplate, Ref<Node>(GetNode()), _initialPoolSize);
}

int CoinLaunchController::CalcItemCount(double coinReward) const {
    // With the defaults 500 gives 10 coins, 20000 gives 50, and 10250, halfway between, gives 30.
    const float richness = InverseLerp(_minCoinThreshold, _maxCoinThreshold, static_cast<float>(coinReward));
    return RoundToInt(Lerp(static_cast<float>(_minItemCount), static_cast<float>(_maxItemCount), richness));
}

Task<> CoinLaunchController::LaunchAsync(double coinReward, CancellationToken ct) {
    if (!_contentItemTemplate || !_pool) co_return;
    const int count = CalcItemCount(coinReward);
    // Read once, so the whole burst leaves from one place even if the node moves meanwhile.
    const Vector3 spawnPoint = (_spawnTransform ? *_spawnTransform : GetNode()).Position();
    // Either the caller or the end of this component stops the coins still waiting.
    const CancellationSource burst = CancellationSource::Linked({ct, DestroyToken()});
    std::vector<Task<>> throws;
    // Delays count from the start of the burst, not from the coin before: at 0.08 seconds the
    // third coin waits 0.16.
    for (int i = 0; i < count; ++i)
        throws.push_back(LaunchOneAsync(spawnPoint, static_cast<float>(i) * _contentItemDelay, burst.Token()));
    co_await WhenAll(std::move(throws));
}

Task<> CoinLaunchController::LaunchOneAsync(Vector3 spawnPoint, float delay, CancellationToken ct) {
    if (delay > 0) co_await Delay(delay, ct);
    ct.ThrowIfCancelled();
    _pool->Get(spawnPoint, GetNode().Rotation())->Launch();
}

} // namespace Vostrelin
