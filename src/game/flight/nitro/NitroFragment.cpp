/*
 * Shows the number of charges and opens the purchase popup. The number is set directly or by a
 * count-up, which holds `_suppressUpdate` while it runs so that the two do not write over each
 * other.
 */
#include "game/flight/nitro/NitroFragment.h"

#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/economy/display/CurrencyAnimationService.h"
#include "game/flight/nitro/NitroPopupController.h"
#include "game/flight/nitro/NitroService.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

class LobbyState;

REGISTER_COMPONENT(NitroFragment);

void NitroFragment::Describe(Fields& f) {
    f("_chargesText", _chargesText);
    f("_buyButton", _buyButton);
    f("_buyLabel", _buyLabel);
    f("_attractorTarget", _attractorTarget);
}

void NitroFragment::Start() {
    _buyButton->clicked.Subscribe(this, &NitroFragment::HandleBuy);
    RefreshCharges();
}

void NitroFragment::HandleBuy() {
    _popupService->ShowScheduled<NitroPopupController>(PopupShowData().AddAllowedState<LobbyState>(), DestroyToken());
}

void NitroFragment::RefreshCharges() {
    UpdateView(_nitroService->Charges());
}

void NitroFragment::UpdateView(int charges) {
    // An update that comes during a count-up is dropped, not kept for later; the count-up ends on
    // its own `to`.
    if (_suppressUpdate) return;
    _chargesText->SetText(std::to_string(charges));
    _buyLabel->SetActive(charges == 0);
}

Ref<Node> NitroFragment::AttractorTransform() {
    return _attractorTarget ? _attractorTarget : Ref<Node>(GetNode());
}

Task<> NitroFragment::FlyChargesAsync(Vector3 spawnPoint, int from, int to) {
    // Going from 2 to 7 flies exactly 5 icons.
    return _animationService->AnimateCurrencyFlight(
        Currency::Nitro, AttractorTransform(), {.SpawnWorldPosition = spawnPoint, .ExactParticleCount = to - from},
        [widget = Ref(*this), from, to] {
            if (widget) widget->AnimateChargesAsync(from, to, CountUpSeconds).Forget();
        });
}

Task<> NitroFragment::AnimateChargesAsync(int from, int to, float duration) {
    _suppressUpdate = true;
    for (float elapsed = 0; elapsed < duration;) {
        elapsed += Time::DeltaTime();
        _chargesText->SetText(std::to_string(RoundToInt(SmoothStep(from, to, elapsed / duration))));
        co_await NextFrame(DestroyToken());
    }
    // Cleared first, or UpdateView would return early and leave the label as it was.
    _suppressUpdate = false;
    UpdateView(to);
}

} // namespace Vostrelin
