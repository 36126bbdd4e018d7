/*
 * Drives the display during a flight: speedometer, distance bar with its markers, boost bars and
 * button, and the fades in and out. Construct sets the resting state, Start subscribes to the pig,
 * nitro and bonus events, and Update redraws what follows the pig's motion. The pig and the giant
 * are both placed through ProgressAt, so their icons share one scale. A boost tap spends a charge,
 * reports it and then hands the boost to the pig.
 */
#include "game/screens/play/PlayScreen.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/render/Rendering.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/analytics/AnalyticsConstants.h"
#include "game/analytics/AnalyticsService.h"
#include "game/common/MathExtensions.h"
#include "game/config/DeveloperSwitches.h"
#include "game/flight/PigController.h"
#include "game/flight/body/CrashBreakup.h"
#include "game/flight/bonus/NearCrashService.h"
#include "game/flight/bonus/WindBoostService.h"
#include "game/flight/nitro/NitroService.h"
#include "game/hazards/giant/Giant.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/screens/play/BoostButton.h"
#include "game/tutorial/TutorialIds.h"
#include "game/tutorial/TutorialService.h"
#include "game/ui/widgets/MobileJoystick.h"
#include "game/ui/widgets/NearCrashText.h"

namespace Vostrelin {
namespace {

constexpr float FadeSeconds = 0.5f;
constexpr float FullScaleSpeed = 250;

/// Moves a marker sideways to that share of the bar.
void PlaceOnBar(Node& marker, Node& bar, float share) {
    // The edges are read in world space at each call, so the marker follows a bar that the layout
    // has moved or scaled. With edges at 100 and 500, a share of 0.25 puts it at 200.
    const float left = UiRect::Of(bar).WorldCorners().front().x;
    const float right = UiRect::Of(bar).WorldCorners().back().x;
    marker.SetPosition(WithX(marker.Position(), Lerp(left, right, share)));
}

} // namespace

REGISTER_COMPONENT(PlayScreen);

void PlayScreen::Describe(Fields& f) {
    ScreenView::Describe(f);
    f("_textSpeed", _textSpeed);
    f("_arrowSpeed", _arrowSpeed);
    f("_minArrowAngle", _minArrowAngle);
    f("_maxArrowAngle", _maxArrowAngle);
    f("_lerpAngleVisualSpeed", _lerpAngleVisualSpeed);
    f("_textPercent", _textPercent);
    f("_fillAmountDistance", _fillAmountDistance);
    f("_pigIcon", _pigIcon);
    f("_giantIcon", _giantIcon);
    f("_giantIconImage", _giantIconImage);
    f("_boostButton", _boostButton);
    f("_boostImage", _boostImage);
    f("_nearCrashText", _nearCrashText);
    f("_mainCanvasGroup", _mainCanvasGroup);
    DescribeHints(f);
}

void PlayScreen::Construct() {
    // Starting from the lowest angle, and not from zero, keeps the needle from sweeping in from a
    // wrong place when ChangeSpeed begins to ease it.
    _currentArrowAngle = _minArrowAngle;
    for (const Ref<Node>& needle : _arrowSpeed)
        needle->SetLocalEulerAngles({0, 0, _currentArrowAngle});
    if (_textSpeed) _textSpeed->SetText("0");
    // Has to match the text just set: ChangeSpeed writes only when the number differs from this
    // one. The percentage below works the same way.
    _lastDisplayedVelocity = 0;
    if (_textPercent) _textPercent->SetText("0%");
    _lastDisplayedPercent = 0;
    if (_fillAmountDistance) _fillAmountDistance->SetFillAmount(0);
    if (_wastedGroup) _wastedGroup->SetAlpha(0);
    if (_wastedText) _wastedText->GetNode().SetLocalScale(Vector3(1));
    if (_mainCanvasGroup) _mainCanvasGroup->SetAlpha(1);
    if (_lowSpeedGroup) _lowSpeedGroup->SetAlpha(0);
    _lowSpeedEnvelope = 0;
    _lowSpeedBlinkPhase = 0;
    SetupSpeedometerOverlay();
}

void PlayScreen::Start() {
    _boostButton->OnTapped.Subscribe(this, &PlayScreen::HandleBoostTap);
    if (const Ref<PigController> pig = _levels->CurrentPig()) {
        pig->OnBoostChange01.Subscribe(this, &PlayScreen::ChangeBoost);
        // Draws the present energy at once; otherwise the bars would stay as they were until the
        // first change.
        ChangeBoost(pig->BoostEnergy01());
    }
    _nitro->OnChargesChanged.Subscribe(this, &PlayScreen::UpdateBoostButton);
    UpdateBoostButton(_nitro->Charges());
    if (_nearCrashText && !_levels->IsMultiplayerLevel()) SubscribeBonusTexts();
    // The render settings do not belong to this screen, so a saturation set elsewhere could
    // otherwise carry over into the flight.
    Rendering::Settings().saturation = 0;
    if (const Ref<PigController> pig = _levels->CurrentPig())
        pig->OnHitByProjectile.Subscribe(this, [this] { ShowWastedAsync().Forget(); });
    FetchGiant();
}

void PlayScreen::SubscribeBonusTexts() {
    // The text is the subscriber of all four events, not the screen, so unsubscribing the screen
    // would not remove them.
    NearCrashText* const text = _nearCrashText.Get();
    _nearCrash->OnNotification.Subscribe(text, &NearCrashText::Show);
    _windBoost->OnPigEnteredZone.Subscribe(text, [text] { text->ShowAndHold("Air Time!"); });
    _windBoost->OnSecondPassed.Subscribe(text, &NearCrashText::UpdateCoins);
    _windBoost->OnPigExitedZone.Subscribe(text, &NearCrashText::HideAnimated);
}

Task<> PlayScreen::PlayEnterAsync(CancellationToken ct) {
    _wasNitroUsed = false;
    _enteredAt = Time::UnscaledNow();
    // Steering works from the start of the half-second fade, though the joystick is brought into
    // view only after it.
    _joystick->SetSteering(true);
    // A cancelled entry throws here, so the joystick, the hint and the bonus text below are not
    // shown on a screen being left.
    co_await Tweens::Fade(*_mainCanvasGroup, 1, FadeSeconds).Await(ct, TweenCancel::KillAndThrow);
    _joystick->SetTargetAlpha(1);
    RefreshNitroUseTutorial();
    // Coins that are already pending would otherwise get no text. A scripted pig gets the words
    // with an amount of 0.
    if (const uint64_t coins = _nearCrash->PendingPerfectShotCoins();
        coins > 0 && _nearCrashText && !_levels->IsMultiplayerLevel())
        _nearCrashText->Show("Perfect Shot!", _levels->CurrentPig()->IsScripted() ? 0 : coins);
}

Task<> PlayScreen::PlayExitAsync(CancellationToken ct) {
    _enteredAt.reset();
    SetNitroUseTutorialVisible(false);
    _joystick->SetSteering(false);
    _joystick->SetTargetAlpha(0);
    // Multiplayer hides the display in one step, so its exit does not wait for the fade.
    if (_levels->IsMultiplayerLevel())
        _mainCanvasGroup->SetAlpha(0);
    else
        co_await Tweens::Fade(*_mainCanvasGroup, 0, FadeSeconds).Await(ct);
}

void PlayScreen::DoFadeMainCanvas(float alpha, float duration) {
    // A fade still running would go on writing the same alpha and fight the new one.
    Tweens::Kill(*_mainCanvasGroup);
    Tweens::Fade(*_mainCanvasGroup, alpha, duration);
    // The joystick has an alpha of its own and has to be hidden separately. A fade back in does
    // not bring it back.
    if (alpha == 0) _joystick->SetTargetAlpha(0);
}

void PlayScreen::Update() {
    const Ref<PigController> pig = _levels->CurrentPig();
    // ProgressAt dereferences the level unchecked, so this test has to come before the distance
    // and giant updates.
    if (!pig || !_levels->CurrentLevel() || !DeveloperSwitches::IsPlayUIActive()) return;
    RefreshNitroUseTutorial();
    UpdateSpeedometerPreview();
    ChangeSpeed(*pig);
    ChangeDistance(*pig);
    UpdateGiantIcon();
    UpdateLowSpeedWarning(*pig);
}

void PlayScreen::ChangeSpeed(const PigController& pig) {
    // The cap holds for the needle and the number alike: a speed of 300 reads 250.
    const float speed = std::min(pig.Velocity(), FullScaleSpeed);
    const float target = Lerp(_minArrowAngle, _maxArrowAngle, speed / FullScaleSpeed);
    // Each frame closes part of the gap: a factor of 5 and a frame of 0.02 seconds close a tenth.
    // Unscaled time keeps that pace when the game's time is slowed.
    _currentArrowAngle = Lerp(_currentArrowAngle, target, _lerpAngleVisualSpeed * Time::UnscaledDeltaTime());
    for (const Ref<Node>& needle : _arrowSpeed)
        needle->SetLocalEulerAngles({0, 0, _currentArrowAngle});
    if (const int shown = static_cast<int>(speed); std::exchange(_lastDisplayedVelocity, shown) != shown)
        _textSpeed->SetText(std::to_string(shown));
}

float PlayScreen::ProgressAt(const Vector3& position) const {
    const LevelHolder& level = *_levels->CurrentLevel();
    const float finish = level.FinishDistanceAt(position);
    // The multiplier brings world z to the unit of the finish distance: z 500, multiplier 2 and
    // finish 4000 give 0.25. A finish of zero yields 0 instead of a division by zero, and
    // positions past the finish stay at 1.
    return finish == 0 ? 0 : Clamp01(position.z * level.Config().DistanceMultiplier() / finish);
}

void PlayScreen::ChangeDistance(const PigController& pig) {
    const float fill = ProgressAt(pig.GetNode().Position());
    // The cast cuts off and does not round, so 99.9 reads 99%, and 100% appears only with a full
    // bar.
    if (const int percent = static_cast<int>(fill * 100); std::exchange(_lastDisplayedPercent, percent) != percent)
        _textPercent->SetText(fmt::format("{}%", percent));
    _fillAmountDistance->SetFillAmount(fill);
    PlaceOnBar(*_pigIcon, _fillAmountDistance->GetNode(), fill);
}

float PlayScreen::FlyDistanceFill() const {
    if (!_fillAmountDistance) return 0;
    return static_cast<float>(MathExtensions::RoundToDecimals(_fillAmountDistance->FillAmount(), 2));
}

void PlayScreen::FetchGiant() {
    if (!_giantIcon) return;
    ResetGiant();
    const Ref<LevelHolder> level = _levels->CurrentLevel();
    if (!level) return;
    // Skips empty references, which lets UpdateGiantIcon call this again to move on to another
    // giant.
    const auto giant = std::ranges::find_if(level->Giants(), [](const Ref<Giant>& each) { return bool(each); });
    if (giant == level->Giants().end()) return;
    _giant = *giant;
    _isGiantFetched = true;
    if (_giantIconImage && _giant->IconOverride()) _giantIconImage->SetSprite(_giant->IconOverride());
    _giantIcon->SetActive(true);
}

void PlayScreen::UpdateGiantIcon() {
    // The flag with an empty reference means that the tracked giant is gone. If no other is found,
    // ResetGiant has cleared the flag and hidden the icon, so the search is not repeated every
    // frame.
    if (_isGiantFetched && !_giant) FetchGiant();
    if (_giant) PlaceOnBar(*_giantIcon, _fillAmountDistance->GetNode(), ProgressAt(_giant->GetNode().Position()));
}

void PlayScreen::ResetGiant() {
    if (_giantIcon) _giantIcon->SetActive(false);
    _giant = nullptr;
    _isGiantFetched = false;
}

void PlayScreen::ChangeBoost(float boostEnergy01) {
    for (const Ref<Image>& bar : _boostImage)
        if (bar) bar->SetFillAmount(boostEnergy01);
}

void PlayScreen::UpdateBoostButton(int charges) {
    const bool shown = charges > 0 && !_levels->IsMultiplayerLevel();
    _boostButton->GetNode().SetActive(shown);
    for (const Ref<Image>& bar : _boostImage)
        if (bar) bar->GetNode().SetActive(shown);
    RefreshNitroUseTutorial();
}

void PlayScreen::HandleBoostTap() {
    using namespace AnalyticsConstants;
    const Ref<PigController> pig = _levels->CurrentPig();
    if (!pig || _levels->IsMultiplayerLevel() || (CrashBreakup::Enabled() && !pig->CanUseNitro())) return;
    // Read before the charge is spent, because the refreshes that follow may clear the hint's
    // time.
    const bool hinted = _nitroHintShownAt.has_value();
    // With no charge to use, nothing is reported, the lesson stays open and the button remains.
    if (!_nitro->TryUseCharge()) return;
    _wasNitroUsed = true;

    const double metres = pig->GetNode().Position().z * _levels->CurrentLevel()->Config().DistanceMultiplier();
    _analytics->TrySendEvent(Events::Gameplay::NitroUsed,
                             {{Properties::Gameplay::Distance, MathExtensions::RoundToDecimals(metres, 2)},
                              {Properties::Gameplay::Level, int64_t{_levels->CurrentLevelIndex()}}});
    if (hinted) _analytics->TrySendEvent(Events::Tutorial::NitroUseCompleted);
    _tutorial->MarkCompleted(TutorialIds::NitroUse);
    RefreshNitroUseTutorial();
    // UpdateBoostButton shows the button whenever charges remain, so hiding it has to come after
    // the charge is spent.
    _boostButton->GetNode().SetActive(false); // One charge a flight.
    pig->SetBoostHolding(true);
}

} // namespace Vostrelin
