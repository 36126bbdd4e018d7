/*
 * Ties the open button to its handler from construction to destruction; a tap sends the showcase
 * analytics event first and then asks for the buy screen through the shared game events, with no
 * direct link to the showcase.
 */
#include "game/shop/bundles/BundlesFragment.h"

#include "engine/ui/controls/Button.h"
#include "game/analytics/AnalyticsConstants.h"
#include "game/analytics/AnalyticsService.h"
#include "game/common/GameEvents.h"

namespace Vostrelin {

REGISTER_COMPONENT(BundlesFragment);

void BundlesFragment::Describe(Fields& f) {
    f("_openButton", _openButton);
}

void BundlesFragment::Construct() {
    _openButton->clicked.Subscribe(this, &BundlesFragment::OnOpenClicked);
}

void BundlesFragment::OnDestroy() {
    if (_openButton) _openButton->clicked.Unsubscribe(this);
}

void BundlesFragment::OnOpenClicked() {
    _analytics->TrySendEvent(AnalyticsConstants::Events::Bundles::ShowcaseOpened);
    _gameEvents->RequestBuy(false, false, false);
}

} // namespace Vostrelin
