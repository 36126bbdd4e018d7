#pragma once

#include "game/analytics/attribution/SkanConversionValueCalculator.h"
#include "game/config/RemoteConfigService.h"

#include <filesystem>

namespace Vostrelin {

class AdRevenueJournal;
class AnalyticsService;
class GameEvents;
class LevelController;
class PurchaseService;
class TenjinService;
struct StorePurchase;

/// Keeps the install's conversion value up to date during its first weeks. This platform has nobody to hand it to,
/// so it goes only to the log and to analytics.
class SkanConversionService final : public RemoteConfigService<SkanConversionConfig, SkanConversionData> {
public:
    SkanConversionService(IRemoteConfigProvider& remoteConfig, TenjinService& tenjin, PurchaseService& purchases,
                          LevelController& levels, GameEvents& gameEvents, AnalyticsService& analytics,
                          AdRevenueJournal& journal);

    Task<> Initialize(CancellationToken ct) override;
    Task<> PostInitialize(CancellationToken ct) override;

    /// For the developer panel: what was last sent, and the facts the next value is made of.
    std::string DevDescribe() const;
    /// Writes what each value stands for, as the attribution dashboard takes it, into the data folder; gives the path.
    std::filesystem::path DevWriteSchema() const;

private:
    void LoadRemoteConfig() override;
    void OnLevelCompleted(int levelIndex);
    void OnProductPurchased(const StorePurchase& purchase);
    double UsdPriceOf(const StorePurchase& purchase);
    void TrySend(std::string_view reason);
    /// Hands one value to the platform; true once it has taken it.
    bool Send(int fine, std::string_view coarse, bool lockWindow) const;
    bool IsPastSkanWindow() const;

    TenjinService& _tenjin;
    PurchaseService& _purchases;
    LevelController& _levels;
    GameEvents& _gameEvents;
    AnalyticsService& _analytics;
    AdRevenueJournal& _journal;
    bool _subscribed = false;
};

} // namespace Vostrelin
