#pragma once

#include "game/config/FeatureUnlocks.h"
#include "game/config/FeaturesUnlockRemoteConfig.h"
#include "game/config/RemoteConfigService.h"

namespace Vostrelin {
class LevelController;

struct FeatureServiceData {
    /// As of the last rebuild: what the next one is compared with.
    std::vector<Feature> unlockedFeatures;

    void Describe(Fields& f) { f("unlockedFeatures", unlockedFeatures); }
};

/// Decides which features are open: at boot, after every change of city and after every flight.
class FeatureUnlockService final : public RemoteConfigService<FeaturesUnlockRemoteConfig, FeatureServiceData>,
                                   public FeatureUnlocks {
public:
    FeatureUnlockService(LevelController& levels, IRemoteConfigProvider& remoteConfig);

    Task<> PostInitialize(CancellationToken ct) override;

    bool IsFeatureUnlocked(Feature feature) const override;
    /// The level index from which the feature's locked widget shows; -1 for none.
    int GetPreviewFromLevel(Feature feature) const;
    /// The level index from which the feature opens; -1 for a feature that the configuration does not list.
    int GetUnlockLevel(Feature feature) const;
    /// The frontier.
    int LevelIndex() const;
    int TotalFlights() const;

    void Revalidate();
    /// Holds until the next rebuild.
    void ForceUnlock(Feature feature);

    Event<> OnRevalidated;

private:
    void GatherUnlocked();
    void AnnounceChanges();

    LevelController& _levels;
    std::vector<Feature> _unlocked;
};

} // namespace Vostrelin
