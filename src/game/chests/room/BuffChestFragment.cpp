#include "game/chests/room/BuffChestFragment.h"

#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/chests/BuffService.h"
#include "game/common/GameEvents.h"
#include "game/levels/LevelController.h"
#include "game/levels/progress/CityVisit.h"
#include "game/levels/ui/CityVisitLockedMessage.h"
#include "game/ui/widgets/GreyedOutLook.h"

namespace Vostrelin {

REGISTER_COMPONENT(BuffChestFragment);

void BuffChestFragment::Describe(Fields& f) {
    f("_button", _button);
    f("_readyState", _readyState);
    f("_cooldownState", _cooldownState);
    f("_timerText", _timerText);
    f("_activeBuffBadge", _activeBuffBadge);
    f("_greyedLook", _greyedLook);
}

void BuffChestFragment::Start() {
    _button->clicked.Subscribe(this, &BuffChestFragment::OnClicked);
}

void BuffChestFragment::Update() {
    const TimeSpan remaining = _buffService->ChestCooldownRemaining();
    const bool ready = remaining == TimeSpan::Zero();
    _readyState->SetActive(ready);
    _cooldownState->SetActive(!ready);
    if (!ready)
        _timerText->SetText(fmt::format("{:02}:{:02}", FloorToInt(remaining.TotalMinutes()), remaining.Seconds()));
    _activeBuffBadge->SetActive(!_buffService->ActiveBuffs().empty());
    if (_greyedLook->IsGreyed() != IsLocked()) _greyedLook->SetGreyed(IsLocked());
}

bool BuffChestFragment::IsLocked() const {
    return CityVisit::IsFeatureLocked(CityVisitFeature::ChestRoom, _levelController->IsVisitingPassedCity());
}

void BuffChestFragment::OnClicked() {
    if (IsLocked()) {
        _greyedLook->Shake();
        _lockedMessage->Show(CityVisitFeature::ChestRoom);
        return;
    }
    _button->SetInteractable(false);
    _gameEvents->RequestBuffChest();
}

} // namespace Vostrelin
