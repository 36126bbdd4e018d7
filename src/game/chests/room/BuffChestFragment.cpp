/*
 * Keeps the chest button in step with the cooldown, the active boosters and the city being
 * visited. A level change refreshes everything and a booster event only the badge, while Update
 * counts the shown timers down and notices when the cooldown ends. A click either explains the
 * lock or passes the request on to the game events.
 */
#include "game/chests/room/BuffChestFragment.h"

#include "engine/core/Strings.h"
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
    f("_activeBuffText", _activeBuffText);
    f("_greyedLook", _greyedLook);
}

void BuffChestFragment::Start() {
    _button->clicked.Subscribe(this, &BuffChestFragment::OnClicked);
    _levelController->OnLevelChanged.Subscribe(this, [this](int) { Refresh(); });
    // A booster that starts or ends while the lobby is shown moves the badge at once.
    _buffService->OnBuffActivated.Subscribe(this, [this](BuffType) { RefreshActiveBuffBadge(); });
    _buffService->OnBuffDeactivated.Subscribe(this, [this](BuffType) { RefreshActiveBuffBadge(); });
    Refresh();
}

void BuffChestFragment::Refresh() {
    const bool ready = _buffService->CanOpenChest();
    _readyState->SetActive(ready);
    _cooldownState->SetActive(!ready);
    if (!ready) UpdateTimerText();
    RefreshActiveBuffBadge();
    // Set only on a change, so repeated refreshes do not apply the same look again.
    if (_greyedLook->IsGreyed() != IsLocked()) _greyedLook->SetGreyed(IsLocked());
}

void BuffChestFragment::Update() {
    // The cooldown display itself serves as the flag: once the chest can open, Refresh hides it
    // and this polling stops.
    if (_cooldownState->IsActiveSelf()) {
        if (_buffService->CanOpenChest())
            Refresh();
        else
            UpdateTimerText();
    }
    if (_activeBuffBadge->IsActiveSelf() && _activeBuffText) UpdateActiveBuffText();
}

void BuffChestFragment::UpdateTimerText() {
    const TimeSpan remaining = _buffService->ChestCooldownRemaining();
    // Hours are folded into the minutes: 1 hour, 5 minutes and 7 seconds read 65:07.
    _timerText->SetText(fmt::format("{:02}:{:02}", FloorToInt(remaining.TotalMinutes()), remaining.Seconds()));
}

void BuffChestFragment::RefreshActiveBuffBadge() {
    const bool any = _buffService->IsBuffActive();
    _activeBuffBadge->SetActive(any);
    if (any) UpdateActiveBuffText();
}

void BuffChestFragment::UpdateActiveBuffText() {
    std::vector<std::string> lines;
    // One line for each running booster, with its time in the same form as the cooldown's.
    for (const BuffModel* model : _buffService->ActiveBuffs()) {
        const TimeSpan remaining = model->TimeRemaining();
        lines.push_back(fmt::format("{} {:02}:{:02}", EnumName(model->Type()), FloorToInt(remaining.TotalMinutes()),
                                    remaining.Seconds()));
    }
    _activeBuffText->SetText(Strings::Join(lines, "\n"));
}

bool BuffChestFragment::IsLocked() const {
    // Without a level controller the button counts as unlocked.
    return _levelController &&
           CityVisit::IsFeatureLocked(CityVisitFeature::ChestRoom, _levelController->IsVisitingPassedCity());
}

void BuffChestFragment::OnClicked() {
    if (IsLocked()) {
        // This path leaves the button active and subscribed, so the player can try again later.
        _greyedLook->Shake();
        _lockedMessage->Show(CityVisitFeature::ChestRoom);
        return;
    }
    // Switched off and unsubscribed before the request goes out, so a second tap cannot ask twice.
    // Only Start subscribes, so this button takes no more clicks afterwards.
    _button->SetInteractable(false);
    _button->clicked.Unsubscribe(this);
    _gameEvents->RequestBuffChest();
}

} // namespace Vostrelin
