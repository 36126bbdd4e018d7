#pragma once

#include "game/common/Game.h"
#include "game/levels/progress/CityVisit.h"

namespace Vostrelin {

class AnalyticsService;
class FeatureLockedMessageView;
class LevelController;
class UILayerProvider;

/// Answers a tap on a feature that is locked while a passed city is visited.
class CityVisitLockedMessage {
public:
    CityVisitLockedMessage(UILayerProvider& layers, LevelController& levels, AnalyticsService& analytics)
        : _layers(layers), _levels(levels), _analytics(analytics) {}

    static std::string FeatureName(CityVisitFeature feature);

    /// Reports the tap, and shows the message.
    void Show(CityVisitFeature feature);
    void Report(CityVisitFeature feature) const;

private:
    UILayerProvider& _layers;
    LevelController& _levels;
    AnalyticsService& _analytics;
    Ref<FeatureLockedMessageView> _instance;
};

} // namespace Vostrelin
