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
    if (!_contentItemTemplate) return;
    for (int i = 0; i < _initialPoolSize; ++i)
        _pool.push_back(CreateInstance());
}

int CoinLaunchController::CalcItemCount(double coinReward) const {
    const float richness = InverseLerp(_minCoinThreshold, _maxCoinThreshold, static_cast<float>(coinReward));
    return RoundToInt(Lerp(static_cast<float>(_minItemCount), static_cast<float>(_maxItemCount), richness));
}

Task<> CoinLaunchController::LaunchAsync(double coinReward, CancellationToken ct) {
    if (!_contentItemTemplate) co_return;
    const int count = CalcItemCount(coinReward);
    const Vector3 spawnPoint = (_spawnTransform ? *_spawnTransform : GetNode()).Position();
    const CancellationSource burst = CancellationSource::Linked({ct, DestroyToken()});
    for (int i = 0; i < count; ++i)
        LaunchOneAsync(spawnPoint, i * _contentItemDelay, burst.Token()).Forget();
    co_await Delay((count - 1) * _contentItemDelay, burst.Token());
}

Task<> CoinLaunchController::LaunchOneAsync(Vector3 spawnPoint, float delay, CancellationToken ct) {
    if (delay > 0) co_await Delay(delay, ct);
    const Ref<ContentItemLauncher> coin = TakeCoin();
    co_await coin->LaunchAsync(spawnPoint, GetNode().Rotation());
    _pool.push_back(coin);
}

Ref<ContentItemLauncher> CoinLaunchController::TakeCoin() {
    if (_pool.empty()) return CreateInstance();
    const Ref<ContentItemLauncher> coin = _pool.front();
    _pool.pop_front();
    return coin;
}

Ref<ContentItemLauncher> CoinLaunchController::CreateInstance() {
    return InstantiateInactive(_contentItemTemplate, GetNode())->Require<ContentItemLauncher>();
}

} // namespace Vostrelin
