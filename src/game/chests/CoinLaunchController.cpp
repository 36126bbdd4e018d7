#include "game/chests/CoinLaunchController.h"

#include "game/chests/ContentItemLauncher.h"

namespace Vostrelin {

REGISTER_COMPONENT(CoinLaunchController);

void CoinLaunchController::Describe(Fields& f) {
    f("_contentItemTemplate", _contentItemTemplate);
    f("_contentItemDelay", _contentItemDelay);
    f("_minCoinThreshold", _minCoinThreshold);
    f("_maxCoinThreshold", _maxCoinThreshold);
    f("_minItemCount", _minItemCount);
    f("_maxItemCount", _maxItemCount);
}

int CoinLaunchController::CalcItemCount(double coinReward) const {
    const float richness = InverseLerp(_minCoinThreshold, _maxCoinThreshold, static_cast<float>(coinReward));
    return RoundToInt(Lerp(static_cast<float>(_minItemCount), static_cast<float>(_maxItemCount), richness));
}

Task<> CoinLaunchController::LaunchAsync(double coinReward, CancellationToken ct) {
    const int count = CalcItemCount(coinReward);
    const CancellationSource burst = CancellationSource::Linked({ct, DestroyToken()});
    for (int i = 0; i < count; ++i)
        LaunchOneAsync(GetNode().Position(), i * _contentItemDelay, burst.Token()).Forget();
    co_await Delay((count - 1) * _contentItemDelay, burst.Token());
}

Task<> CoinLaunchController::LaunchOneAsync(Vector3 spawnPoint, float delay, CancellationToken ct) {
    if (delay > 0) co_await Delay(delay, ct);
    const Ref<ContentItemLauncher> coin = TakeCoin();
    co_await coin->LaunchAsync(spawnPoint, GetNode().Rotation());
    _pool.push_back(coin);
}

Ref<ContentItemLauncher> CoinLaunchController::TakeCoin() {
    if (_pool.empty()) return InstantiateInactive(_contentItemTemplate, GetNode())->Require<ContentItemLauncher>();
    const Ref<ContentItemLauncher> coin = _pool.front();
    _pool.pop_front();
    return coin;
}

} // namespace Vostrelin
