/*
 * Shows or hides its content as the promo starts and stops, and rewrites the countdown each
 * second. Setup and Teardown must be paired by the owner; destruction also tears down.
 */
#include "game/liveops/BonusPromoBadge.h"

#include "game/device/time/TimeService.h"
#include "game/liveops/BonusPromoPopupController.h"
#include "game/liveops/BonusPromoService.h"

namespace Vostrelin {

REGISTER_COMPONENT(BonusPromoBadge);

void BonusPromoBadge::Describe(Fields& f) {
    f("_content", _content);
    f.Optional("_timer", _timer);
}

void BonusPromoBadge::Setup() {
    _promo->OnActiveStateChanged.Subscribe(this, &BonusPromoBadge::Refresh);
    _time->OnSecondPassedOnce.Subscribe(this, &BonusPromoBadge::UpdateTimer);
    // The event tells only of changes, so a promo that already runs has to be read here.
    Refresh(_promo->IsActive());
}

void BonusPromoBadge::Teardown() {
    _promo->OnActiveStateChanged.Unsubscribe(this);
    _time->OnSecondPassedOnce.Unsubscribe(this);
}

void BonusPromoBadge::Refresh(bool active) {
    _content->SetActive(active);
    UpdateTimer();
}

void BonusPromoBadge::UpdateTimer() {
    // The timer is optional, and an inactive promo leaves its last text in place, hidden with the
    // content.
    if (_timer && _promo->IsActive()) _timer->SetText(BonusPromoPopupView::FormatRemaining(_promo->RemainingTime()));
}

} // namespace Vostrelin
