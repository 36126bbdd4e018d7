/*
 * Binds the chest room's controls to the state of BuffService. Construct turns button taps into
 * the screen's events, and Refresh fills in the price and the booster rows; from then on Update
 * polls the service through UpdateUI, which decides what buttons and timers show. The flag
 * _uiFrozen, set by SetContentShown, holds that polling back while the controls fade out for the
 * chest's animation. Opening, a possible skip and leaving are only announced here; acting on them
 * is up to the subscribers.
 */
#include "game/chests/room/BuffChestScreen.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/audio/Audio.h"
#include "engine/core/Strings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/chests/BuffService.h"
#include "game/chests/room/BuffChestBlockVisual.h"
#include "game/common/text/StringFormatHelper.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/widgets/AffordableButtonImages.h"

namespace Vostrelin {

class NewShopPopup;

REGISTER_COMPONENT(BuffChestScreen);

constexpr float FadeSeconds = 0.5f;

void BuffChestScreen::Describe(Fields& f) {
    ScreenView::Describe(f);
    f("_openWithRubiesButton", _openWithRubiesButton);
    f("_skipButton", _skipButton);
    f("_backButton", _backButton);
    f("_continueButton", _continueButton);
    f("_contentGroup", _contentGroup);
    f("_cooldownGroup", _cooldownGroup);
    f("_cooldownTimerText", _cooldownTimerText);
    f.Optional("_openButtonImages", _openButtonImages);
    f.Optional("_skipButtonImages", _skipButtonImages);
    f("_rubiesSkipCostText", _rubiesSkipCostText);
    f("_buffBlocks", _buffBlocks);
    f("_activeBuffGroup", _activeBuffGroup);
    f("_activeBuffNameText", _activeBuffNameText);
    f("_activeBuffTimerText", _activeBuffTimerText);
}

void BuffChestScreen::Construct() {
    _openWithRubiesButton->clicked.Subscribe(this, [this] {
        UpdateUI();
        OnOpenWithRubiesPressed.Raise();
    });
    _skipButton->clicked.Subscribe(this, &BuffChestScreen::HandleSkip);
    for (const Ref<Button>& leave : {_backButton, _continueButton})
        leave->clicked.Subscribe(this, [this] { OnBackPressed.Raise(); });
}

void BuffChestScreen::Refresh() {
    SetupSkipCostView();
    SetupBuffBlocks();
    UpdateUI();
}

void BuffChestScreen::SetupSkipCostView() {
    _rubiesSkipCostText->SetText(
        fmt::format("<size=150%><sprite=0><size=100%><voffset=5> {}", _buffService->SkipCostAmount()));
}

void BuffChestScreen::SetupBuffBlocks() {
    const auto entries = _buffService->Config().GetAllEntries();
    for (size_t i = 0; i < _buffBlocks.size(); ++i) {
        // Rows and boosters pair up by index, so an empty row still uses up its booster. With 5
        // rows and 3 boosters, rows 3 and 4 are left alone.
        if (!_buffBlocks[i]) continue;
        // A row past the boosters keeps what its template gives it.
        if (i >= entries.size()) break;
        _buffBlocks[i]->Setup(*entries[i]);
    }
}

void BuffChestScreen::Update() {
    if (_buffService && !_uiFrozen) UpdateUI();
}

void BuffChestScreen::UpdateUI() {
    // Open, skip and continue exclude each other: a ready chest shows open, a waiting one shows
    // skip if skipping is enabled and continue if not.
    const bool ready = _buffService->CanOpenChest();
    _openWithRubiesButton->GetNode().SetActive(ready);
    _openWithRubiesButton->SetInteractable(ready);
    // Opening spends nothing and a skip that cannot be paid opens the shop, so both always look payable.
    for (const Ref<AffordableButtonImages>& look : {_openButtonImages, _skipButtonImages})
        if (look) look->SetAffordable(true);
    _rubiesSkipCostText->SetColor(Color::White);
    _skipButton->GetNode().SetActive(!ready && _buffService->IsSkipEnabled());
    _skipButton->SetInteractable(true);
    _continueButton->GetNode().SetActive(!ready && !_buffService->IsSkipEnabled());
    _cooldownGroup->SetActive(!ready);
    if (!ready) _cooldownTimerText->SetText("Mole seeks chest\n" + FormatTime(_buffService->ChestCooldownRemaining()));

    const bool any = _buffService->IsBuffActive();
    _activeBuffGroup->SetActive(any);
    if (!any) return;
    std::vector<std::string> names;
    std::vector<std::string> times;
    // Names and times are gathered in one pass, so line n of one text belongs to line n of the
    // other.
    for (const BuffModel* model : _buffService->ActiveBuffs()) {
        names.push_back(EnumName(model->Type()));
        times.push_back(FormatTime(model->TimeRemaining()));
    }
    _activeBuffNameText->SetText(Strings::Join(names, "\n"));
    _activeBuffTimerText->SetText(Strings::Join(times, "\n"));
}

std::string BuffChestScreen::FormatTime(TimeSpan time) {
    // Total hours, not the hours of a day, so 26 hours read as 26h and do not wrap. 3725 seconds
    // give "1h 02m 05s".
    const int hours = FloorToInt(time.TotalHours());
    if (hours > 0) return fmt::format("{}h {:02}m {:02}s", hours, time.Minutes(), time.Seconds());
    // Less than an hour is left here, so minutes and seconds hold all of it: 12 minutes and 5
    // seconds are passed on as 725.
    return StringFormatHelper::MinutesAndSeconds(time.Minutes() * 60 + time.Seconds());
}

void BuffChestScreen::HandleSkip() {
    UpdateUI();
    // The chest may have become ready since the last frame; the tap then still goes to the
    // subscribers and does not open the shop.
    if (_buffService->CanSkipCooldown() || _buffService->CanOpenChest()) return OnSkipPressed.Raise();
    _popupService->ShowScheduled(Type::Of<NewShopPopup>(), PopupShowData().AddAllowedState<BuffChestState>());
}

void BuffChestScreen::HideForAnimation() {
    // Hidden, the controls still follow the chest once they are gone, so that they are right when they come back.
    SetContentShown(false).OnComplete([this] {
        _uiFrozen = false;
        UpdateUI();
    });
}

void BuffChestScreen::ShowAfterAnimation() {
    SetContentShown(true);
    UpdateUI();
}

Tween BuffChestScreen::SetContentShown(bool shown) {
    // Frozen from the start of a fade out, so that a change in the chest does not swap buttons
    // while they can still be seen.
    _uiFrozen = !shown;
    _contentGroup->SetInteractable(shown);
    _contentGroup->SetBlocksRaycasts(shown);
    // An earlier fade may still be running and would pull the alpha the other way.
    Tweens::Kill(*_contentGroup);
    return Tweens::Fade(*_contentGroup, shown ? 1 : 0, FadeSeconds).SetEase(Ease::OutBack);
}

} // namespace Vostrelin
