/*
 * Moves the bank's scene: a piggy, the stand that weighs it, and a controller that picks one of
 * each by fill step. Calls only start the animations; events inside the clips then decide when the
 * stand takes the weight and when the pieces fly. The delays in the code set only how long the
 * caller waits, so they have to suit the clips. Initialize comes before the controller's other
 * methods, since it sets _piggy and _stand.
 */
#include "game/liveops/piggy/PiggyBankScene.h"

#include "engine/animation/Tweens.h"
#include "game/common/scene/AnimatorExtensions.h"
#include "game/common/text/PriceFormatterUtility.h"
#include "game/liveops/piggy/PartsDestroy.h"
#include "game/liveops/piggy/PiggyBankService.h"

namespace Vostrelin {

REGISTER_COMPONENT(PiggyBankStandController);
REGISTER_COMPONENT(PiggyController);
REGISTER_COMPONENT(PiggyBankController);

namespace {

std::string CoinsText(double amount) {
    return PriceFormatterUtility::ToKiloFormat(amount) + "  <sprite=0>";
}

} // namespace

void PiggyBankStandController::Describe(Fields& f) {
    f("_energyFillText", _energyFillText);
    f("_arrowTransform", _arrowTransform);
    f("_arrowSpeedFillTime", _arrowSpeedFillTime);
    f("_textFillDelay", _textFillDelay);
    f("_textSpeedFillTime", _textSpeedFillTime);
}

void PiggyBankStandController::OnDestroy() {
    // The text tween's callback holds this, so the tween must not outlive the component.
    _arrowTween.Kill();
    _textTween.Kill();
}

void PiggyBankStandController::ScaleWeight() {
    CalculateArrowRotation(_piggyBankService->GetVisualProgress());
    CalculateTextValue(_piggyBankService->StoredBalance());
}

void PiggyBankStandController::UnscaleWeight() {
    // Starting from 0, the text goes to zero in one step instead of counting down, while the arrow
    // still swings back over its usual time.
    _previousValueText = 0;
    CalculateArrowRotation(0);
    CalculateTextValue(0);
}

void PiggyBankStandController::CalculateArrowRotation(float value) {
    // Stops the previous swing, or two tweens would turn the same arrow.
    _arrowTween.Kill();
    // Progress 0.5 turns the arrow by half of FullTurnDegrees; anything above 1 stops at the full
    // turn.
    const Vector3 target(0, 0, FullTurnDegrees * std::clamp(value, 0.0f, 1.0f));
    if (_arrowSpeedFillTime <= 0) return _arrowTransform->SetLocalRotation(Euler(target));
    // Beyond360 keeps the whole angle; a turn of more than half a circle could otherwise take the
    // shorter way round.
    _arrowTween = Tweens::LocalRotate(*_arrowTransform, target, _arrowSpeedFillTime, RotateMode::Beyond360)
                      .SetEase(Ease::OutCirc)
                      .SetLink(GetNode());
}

void PiggyBankStandController::CalculateTextValue(double value) {
    _textTween.Kill();
    _textTween = Tweens::Value(_previousValueText, static_cast<float>(value), _textSpeedFillTime,
                               [this](float x) {
                                   // Remembers the number on screen, so that a tween cut off
                                   // midway goes on from there: stopped at 40 on the way to 100,
                                   // the next one starts at 40.
                                   _previousValueText = x;
                                   _energyFillText->SetText(CoinsText(std::max(x, 0.0f)));
                               })
                     .SetDelay(_textFillDelay)
                     .SetEase(Ease::OutCirc)
                     .SetLink(GetNode());
}

void PiggyController::Describe(Fields& f) {
    f("_animator", _animator);
    f("_pushName", _pushName);
    f("_pushDelay", _pushDelay);
    f("_hideTrigger", _hideTrigger);
    f("_appearTrigger", _appearTrigger);
    f("_crushTrigger", _crushTrigger);
    f.Optional("_needleAnimator", _needleAnimator);
    f("_needleIdAnimationName", _needleIdAnimationName);
    f("_needleAnimationIndex", _needleAnimationIndex);
    f.Optional("_tapArea", _tapArea);
    f("_delayHide", _delayHide);
    f("_delayCrush", _delayCrush);
    f.Optional("_simplePartsDestroy", _simplePartsDestroy);
}

void PiggyController::Construct() {
    _animator->ClipEventRaised.Subscribe(this, &PiggyController::OnClipEvent);
    if (_tapArea) _tapArea->clicked.Subscribe(this, &PiggyController::OnTapped);
}

void PiggyController::OnDestroy() {
    if (_animator) _animator->ClipEventRaised.Unsubscribe(this);
}

// The names must match the events in the animation clips exactly; an event with another name is
// ignored.
void PiggyController::OnClipEvent(const ClipEvent& event) {
    if (event.name == "PiggyScaleWeight")
        PiggyScaleWeightAction.Raise();
    else if (event.name == "SpawnParts")
        SpawnParts();
    else if (event.name == "SetNeedleAnimationIndex")
        SetNeedleAnimationIndex();
}

Node& PiggyController::ParticleSpawnPoint() const {
    return _simplePartsDestroy ? _simplePartsDestroy->GetNode() : GetNode();
}

Task<> PiggyController::AppearPigAsync(CancellationToken ct) {
    const Vector3 scale = GetNode().LocalScale();
    const Vector3 position = GetNode().Position();
    Log::Info("[Piggy] AppearPigAsync START | active={} | scale=({}, {}, {}) | pos=({}, {}, {})",
              GetNode().IsActiveSelf(), scale.x, scale.y, scale.z, position.x, position.y, position.z);
    Log::Info("[Piggy] Animator enabled={} | state={} | trigger={}", _animator->IsEnabled(),
              _animator->CurrentState().name, _appearTrigger);
    co_await AnimatorExtensions::SetTriggerAsync(_animator, _appearTrigger, ct);
}

Task<> PiggyController::HidePigAsync(CancellationToken ct) {
    // Not awaited, so the caller goes on after _delayHide, whether or not the animation has ended
    // by then.
    AnimatorExtensions::SetTriggerAsync(_animator, _hideTrigger, ct).Forget();
    co_await Delay(_delayHide, ct);
}

Task<> PiggyController::CrushPigAsync(CancellationToken ct) {
    // Set before the trigger, so that a tap can't play the push over the crush.
    _isCrashing = true;
    _animator->SetTrigger(_crushTrigger);
    co_await Delay(_delayCrush, ct);
}

void PiggyController::OnTapped() {
    if (_isPushed || _isCrashing) return;
    _isPushed = true;
    PushPigAsync().Forget();
}

// _pushDelay is how long further taps are ignored, so it should cover the push animation if that
// is not to restart midway.
Task<> PiggyController::PushPigAsync() {
    _animator->Play(_pushName);
    co_await Delay(_pushDelay);
    _isPushed = false;
}

void PiggyController::SpawnParts() {
    if (!_simplePartsDestroy) return;
    // Raised before the pieces start, so the stand is relieved at the moment of the break. Without
    // pieces, neither happens.
    PiggyBreakPartsAction.Raise();
    // This node becomes the pieces' new parent only if _unparentChild is set there.
    _simplePartsDestroy->StartParts(GetNode()).Forget();
}

void PiggyController::SetNeedleAnimationIndex() {
    if (_needleAnimator) _needleAnimator->SetInteger(_needleIdAnimationName, _needleAnimationIndex);
}

void PiggyBankController::Describe(Fields& f) {
    f("_piggiesControllers", _piggiesControllers);
    f("_piggyBankStandControllers", _piggyBankStandControllers);
    f("_delayAfterCrush", _delayAfterCrush);
    f.Optional("_particleSpawnPoint", _particleSpawnPoint);
}

void PiggyBankController::Initialize() {
    const auto step = static_cast<size_t>(_piggyBankService->GetPigSize());
    // Steps past the end use the last entry: with 4 piggies, step 6 gives entry 3. The stand is
    // limited by its own list, so the two lists may differ in length. For an empty list size() - 1
    // wraps to a huge number, and at() throws.
    _piggy = _piggiesControllers.at(std::min(step, _piggiesControllers.size() - 1));
    _piggy->PiggyScaleWeightAction.Subscribe(this, &PiggyBankController::ScalePiggyWeight);
    _piggy->PiggyBreakPartsAction.Subscribe(this, &PiggyBankController::SpawnParts);
    _stand = _piggyBankStandControllers.at(std::min(step, _piggyBankStandControllers.size() - 1));
    // Only switches the others off; the chosen piggy is switched on later, by ActivateBank.
    TurnOffOther();
}

void PiggyBankController::TurnOffOther() {
    for (const Ref<PiggyController>& piggy : _piggiesControllers)
        if (piggy != _piggy) piggy->GetNode().SetActive(false);
    for (const Ref<PiggyBankStandController>& stand : _piggyBankStandControllers)
        if (stand != _stand) stand->GetNode().SetActive(false);
}

void PiggyBankController::ActivateBank() {
    _piggy->GetNode().SetActive(true);
}

Task<> PiggyBankController::ShowBankAsync(CancellationToken ct) {
    if (!_piggy->GetNode().IsActiveSelf()) _piggy->GetNode().SetActive(true);
    co_await _piggy->AppearPigAsync(ct);
}

Task<> PiggyBankController::HideBankAsync(CancellationToken ct) {
    // Unsubscribed before the hiding starts, so that clip events during it no longer reach the
    // stand.
    _piggy->PiggyScaleWeightAction.Unsubscribe(this);
    _piggy->PiggyBreakPartsAction.Unsubscribe(this);
    co_await _piggy->HidePigAsync(ct);
}

Task<> PiggyBankController::CrushBankAsync(CancellationToken ct, std::function<void()> crushAction) {
    co_await _piggy->CrushPigAsync(ct);
    co_await Delay(_delayAfterCrush);
    // The delay above takes no token, so a cancellation during it is noticed here, and the throw
    // keeps crushAction from running for a popup already closed.
    ct.ThrowIfCancelled();
    crushAction();
}

void PiggyBankController::ScalePiggyWeight() {
    _stand->ScaleWeight();
}

void PiggyBankController::SpawnParts() {
    SpawnPartsAction.Raise();
    // The piggy is in pieces, so the arrow and the sum return to zero.
    _stand->UnscaleWeight();
}

} // namespace Vostrelin
