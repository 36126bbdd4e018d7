/*
 * Counts the near crashes and missile dodges that one detector at a time reports, and turns them
 * into coins. Each event adds to its count and raises a notification with the reward for that one
 * event, while the sum is worked out only when asked for.
 */
#include "game/flight/bonus/NearCrashService.h"

#include "engine/audio/Audio.h"
#include "game/flight/bonus/PigNearCrashDetector.h"

namespace Vostrelin {

void NearCrashConfig::Describe(Fields& f) {
    f("_coinsPerNearCrash", _coinsPerNearCrash);
    f("_coinsPerMissileDodge", _coinsPerMissileDodge);
}

void NearCrashService::RegisterDetector(Ref<PigNearCrashDetector> detector) {
    // Without this, the old detector would go on adding to the counts, and registering the same
    // one again would count each event twice.
    if (_currentDetector) {
        _currentDetector->OnNearCrash.Unsubscribe(this);
        _currentDetector->OnMissileDodge.Unsubscribe(this);
    }
    _currentDetector = detector;
    _nearCrashCount = _missileDodgeCount = 0;
    if (!detector) return;
    detector->OnNearCrash.Subscribe(this, &NearCrashService::OnNearCrash);
    detector->OnMissileDodge.Subscribe(this, &NearCrashService::OnMissileDodge);
}

uint64_t NearCrashService::TakeCoins() {
    // The coins are summed before the counts are cleared, so a second call in a row returns 0.
    const uint64_t coins = AccumulatedCoins() + std::exchange(_pendingPerfectShotCoins, 0);
    _nearCrashCount = _missileDodgeCount = 0;
    return coins;
}

uint64_t NearCrashService::AccumulatedCoins() const {
    // With the default rewards, 3 near crashes and 1 dodge make 3 * 50 + 1 * 100 = 250.
    return static_cast<uint64_t>(_nearCrashCount) * _config.CoinsPerNearCrash() +
           static_cast<uint64_t>(_missileDodgeCount) * _config.CoinsPerMissileDodge();
}

void NearCrashService::OnNearCrash() {
    ++_nearCrashCount;
    Audio::Play("NearCrash");
    OnNotification.Raise("Almost Crashed!", _config.CoinsPerNearCrash());
}

void NearCrashService::OnMissileDodge() {
    ++_missileDodgeCount;
    Audio::Play("NearCrash");
    OnNotification.Raise("Missile Dodge!", _config.CoinsPerMissileDodge());
}

} // namespace Vostrelin
