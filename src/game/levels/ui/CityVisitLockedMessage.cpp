/*
 * Answers a tap on a locked feature in two independent steps: an analytics event, then a message
 * naming the latest city. The message view is made on the first tap that finds a modal layer, and
 * is reused for later taps. Failures of the report are logged and go no further.
 */
#include "game/levels/ui/CityVisitLockedMessage.h"

#include "game/analytics/AnalyticsService.h"
#include "game/levels/LevelController.h"
#include "game/ui/UILayerProvider.h"
#include "game/ui/widgets/FeatureLockedMessageView.h"

namespace Vostrelin {

// These strings are sent as the analytics property, so changing one splits the data for that
// feature.
std::string CityVisitLockedMessage::FeatureName(CityVisitFeature feature) {
    switch (feature) {
    case CityVisitFeature::Missions: return "missions";
    case CityVisitFeature::Leagues: return "leagues";
    case CityVisitFeature::FlightBar: return "flight_bar";
    case CityVisitFeature::ChestRoom: return "chest_room";
    }
    // Reached only by a value without a case above, which then goes out under its enum name.
    return EnumName(feature);
}

void CityVisitLockedMessage::Show(CityVisitFeature feature) {
    Report(feature);
    if (!_instance) {
        const Ref<Node> layer = _layers.GetLayer(UILayerType::Modal);
        // Without a layer the tap is still reported, and the next tap tries again to make the
        // view.
        if (!layer) return;
        _instance = Instantiate<FeatureLockedMessageView>(Template(FeatureLockedMessageView::TemplatePath), layer);
    }
    // The layer may have gained other children since the view was made, so it is moved to the end
    // on each show.
    _instance->GetNode().SetAsLastSibling();
    _instance->Show(CityVisit::LockedBarMessage(_levels.LatestCityName()));
}

void CityVisitLockedMessage::Report(CityVisitFeature feature) const {
    namespace Keys = AnalyticsConstants::Properties;
    // The message shows whatever becomes of the report.
    try {
        _analytics.TrySendEvent(AnalyticsConstants::Events::CityVisit::LockedTap,
                                {{Keys::CityVisit::Feature, FeatureName(feature)},
                                 {Keys::Gameplay::LevelName, _levels.CurrentCityName()},
                                 {Keys::Gameplay::LevelIndex, _levels.CurrentLevelIndex()},
                                 {Keys::CityVisit::FrontierLevel, _levels.ProgressLevelIndex()}});
    } catch (const std::exception& error) {
        Log::Warning("[CityVisit] Analytics event failed: {}", error.what());
    }
}

} // namespace Vostrelin
