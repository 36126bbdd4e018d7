#pragma once

#include "game/common/Game.h"

namespace Vostrelin {
class PigNearCrashDetector;

class NearCrashConfig {
public:
    uint64_t CoinsPerNearCrash() const { return _coinsPerNearCrash; }
    uint64_t CoinsPerMissileDodge() const { return _coinsPerMissileDodge; }

    void Describe(Fields& f);

private:
    uint64_t _coinsPerNearCrash = 50;
    uint64_t _coinsPerMissileDodge = 100;
};

/// Collects a flight's bonus coins for near crashes, dodged missiles and a perfect shot, until the flight is paid.
class NearCrashService {
public:
    explicit NearCrashService(const NearCrashConfig& config) : _config(config) {}

    /// A label for the player, and the coins that go with it.
    Event<const std::string&, uint64_t> OnNotification;

    /// Drops what the previous detector has earned; a perfect shot stays.
    void RegisterDetector(Ref<PigNearCrashDetector> detector);
    void NotifyPerfectShot(uint64_t coins) { _pendingPerfectShotCoins = coins; }
    uint64_t TakeCoins();

    /// Since the detector was registered or the coins were last taken.
    int NearCrashCount() const { return _nearCrashCount; }
    /// Without the perfect shot.
    uint64_t AccumulatedCoins() const;
    uint64_t PendingPerfectShotCoins() const { return _pendingPerfectShotCoins; }

private:
    void OnNearCrash();
    void OnMissileDodge();

    const NearCrashConfig& _config;
    Ref<PigNearCrashDetector> _currentDetector;
    int _nearCrashCount = 0;
    int _missileDodgeCount = 0;
    uint64_t _pendingPerfectShotCoins = 0;
};

} // namespace Vostrelin
