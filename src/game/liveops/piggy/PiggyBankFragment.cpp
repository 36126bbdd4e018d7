/*
 * Keeps a lobby widget in step with the bank's service and asks for the popup on a tap. Construct
 * draws the current state and then subscribes, so the widget is filled before the first event.
 * After that, balance events redraw the picture and the sum, and the clock's tick redraws the
 * time.
 */
#include "game/liveops/piggy/PiggyBankFragment.h"

#include "engine/animation/Tweens.h"
#include "engine/audio/Audio.h"
#include "game/analytics/AnalyticsConstants.h"
#include "game/analytics/AnalyticsService.h"
#include "game/common/text/PriceFormatterUtility.h"
#include "game/device/time/TimeService.h"
#include "game/liveops/piggy/PiggyBankPopupController.h"
#include "game/liveops/piggy/PiggyBankService.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

// Declared only, as it serves just as a type argument for the popup's allowed state.
class LobbyState;

REGISTER_COMPONENT(PiggyBankFragment);

void PiggyBankFragment::Describe(Fields& f) {
    f.Optional("_openButton", _openButton);
    f.Optional("_image", _image);
    f.Optional("_balanceText", _balanceText);
    f.Optional("_timerText", _timerText);
    f("_gainSound", _gainSound);
}

void PiggyBankFragment::Construct() {
    UpdateBalance(_piggyBankService->StoredBalance());
    UpdateTimer();
    _piggyBankService->OnBalanceTweenRequested.Subscribe(this, &PiggyBankFragment::OnBalanceTweenRequested);
    _piggyBankService->OnStoredBalanceChanged.Subscribe(this, &PiggyBankFragment::UpdateBalance);
    _timeService->OnSecondPassedOnce.Subscribe(this, &PiggyBankFragment::UpdateTimer);
}

void PiggyBankFragment::OnEnable() {
    if (_openButton) _openButton->clicked.Subscribe(this, &PiggyBankFragment::OnOpenButtonClicked);
}

void PiggyBankFragment::OnDisable() {
    if (_openButton) _openButton->clicked.Unsubscribe(this);
    Unsubscribe();
}

void PiggyBankFragment::OnDestroy() {
    Unsubscribe();
}

// Both OnDisable and OnDestroy come here, so it can run twice for one widget.
void PiggyBankFragment::Unsubscribe() {
    _piggyBankService->OnBalanceTweenRequested.Unsubscribe(this);
    _piggyBankService->OnStoredBalanceChanged.Unsubscribe(this);
    _timeService->OnSecondPassedOnce.Unsubscribe(this);
}

void PiggyBankFragment::UpdateBalance(double balance) {
    // The picture follows the size that the service reports now, not the balance passed in.
    SetFragmentSprite();
    if (_balanceText) _balanceText->SetText(PriceFormatterUtility::ToKiloFormat(balance) + "  <sprite=0>");
}

// The sum is set at once rather than counted up; only the picture moves, with a short punch linked
// to this widget's node.
void PiggyBankFragment::OnBalanceTweenRequested(double, double newBalance) {
    UpdateBalance(newBalance);
    if (_image) Tweens::PunchScale(_image->GetNode(), Vector3(0.15f), 0.3f).SetLink(GetNode());
    Audio::Play(_gainSound);
}

void PiggyBankFragment::UpdateTimer() {
    if (_timerText) _timerText->SetText(_piggyBankService->GetFormattedTimeRemaining());
}

void PiggyBankFragment::SetFragmentSprite() {
    const std::vector<Sprite>& sprites = _piggyBankService->LocalConfig().PiggyFragmentSprites;
    if (!_image || sprites.empty()) return;
    // Sizes beyond the list use the last sprite: with 3 sprites, size 5 gives entry 2. The empty
    // list has to be ruled out first, because size() - 1 would wrap around.
    _image->SetSprite(sprites[std::min<size_t>(_piggyBankService->GetPigSize(), sprites.size() - 1)]);
}

void PiggyBankFragment::OnOpenButtonClicked() {
    _analytics->TrySendEvent(AnalyticsConstants::Events::PiggyBank::FragmentClicked,
                             {{"stored_balance", _piggyBankService->StoredBalance()}});
    // The token is this widget's own, which ties the request to the widget's life.
    _popupService->ShowScheduled<PiggyBankPopupController>(PopupShowData().AddAllowedState<LobbyState>(),
                                                           DestroyToken());
}

} // namespace Vostrelin
