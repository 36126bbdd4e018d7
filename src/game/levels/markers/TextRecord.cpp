/*
 * Drives a text label through a flight: metres are written while the distance is unlocked, then a
 * coin amount takes over the same text, pops up and can be counted down to nothing. One lock flag
 * decides whether distance updates still reach the text: fading out, freezing and locking a reward
 * set it, appearing and hiding clear it. Fades and the countdown are tied to the text, so killing
 * its tweens ends them together. The follower, the glide monitor and the bump target are optional.
 */
#include "game/levels/markers/TextRecord.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/core/Format.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/common/scene/XZFollowerWithScale.h"
#include "game/common/text/MeasurementUnits.h"
#include "game/common/text/TextExtensions.h"
#include "game/levels/markers/GlideMonitor.h"

namespace Vostrelin {
namespace {

REGISTER_COMPONENT(TextRecord);

constexpr float AppearSeconds = 0.5f;
constexpr float AppearDelaySeconds = 0.5f;
// The cap is applied before the cast to int, since converting a float beyond the range of int is
// undefined.
constexpr float MaxShownDistance = 100000;
// Compared with a squared length, so it stands for a scale vector of length 0.01.
constexpr float MinScaleSquared = 0.0001f;

/// One swing of the coins' reveal. Its time is a share of the whole.
struct Bump {
    float scale;
    float time;
    Ease ease;
};
// The shares add up to 0.95: with a duration of 0.5 s the swings end after 0.475 s. The last one
// returns to 1, so the node finishes at its base scale.
constexpr Bump RevealBumps[] = {{1, 0.55f, Ease::OutCubic},
                                {1.12f, 0.13f, Ease::OutQuad},
                                {1, 0.13f, Ease::InQuad},
                                {1.05f, 0.07f, Ease::OutQuad},
                                {1, 0.07f, Ease::InQuad}};
constexpr float RevealFadeTime = 0.25f;

} // namespace

void TextRecord::Describe(Fields& f) {
    f("_textDistance", _textDistance);
    f.Optional("_follower", _follower);
    f.Optional("_glideMonitor", _glideMonitor);
    f.Optional("_bumpTarget", _bumpTarget);
    f("_coinFormat", _coinFormat);
    f("_coinRevealDuration", _coinRevealDuration);
    f("_coinCountdownDuration", _coinCountdownDuration);
}

void TextRecord::OnCreate() {
    // Remembers the scale that the reveal multiplies. A scale of nearly zero is passed over and
    // the default of 1 stays, as otherwise every swing would end at nothing.
    const Vector3 scale = BumpTransform().LocalScale();
    if (glm::dot(scale, scale) >= MinScaleSquared) _textBaseScale = scale;
}

Node& TextRecord::Anchor() const {
    return _textDistance->GetNode();
}

Node& TextRecord::BumpTransform() const {
    return _bumpTarget ? *_bumpTarget : Anchor();
}

/// Also ends a fade or countdown of the last flight, which would write over the next one's label.
void TextRecord::Unlock() {
    _distanceLocked = false;
    _coinMode = false;
    Tweens::Kill(*_textDistance);
}

void TextRecord::Appear() {
    Unlock();
    Tweens::Fade(*_textDistance, 1, AppearSeconds).SetDelay(AppearDelaySeconds);
}

void TextRecord::Hide() {
    Unlock();
    _textDistance->SetAlpha(0);
}

void TextRecord::FadeOut(float duration) {
    _distanceLocked = true;
    if (_glideMonitor) _glideMonitor->StopMonitoring(false);
    // An appearing fade may still be waiting out its delay, and would bring the text back after
    // this one.
    Tweens::Kill(*_textDistance);
    Tweens::Fade(*_textDistance, 0, duration);
    for (const Ref<SpriteRenderer>& sprite : WingSprites())
        if (SpriteRenderer* wing = sprite.Get())
            Tweens::Value(wing->material.color.a, 0, duration, [wing](float alpha) {
                wing->material.color.a = alpha;
            }).SetTarget(*wing);
}

void TextRecord::SetFollower(Ref<Node> target, bool smooth) {
    if (!_follower) return;
    _follower->SetSmooth(smooth);
    _follower->SetTarget(target);
}

void TextRecord::FreezeFollow() {
    if (_follower) _follower->StopFollowing();
    // Without the lock, the next distance update would overwrite the number that the label stopped
    // on.
    _distanceLocked = true;
}

void TextRecord::UpdateDistance(float positionZ) {
    if (!_distanceLocked) SetDistanceText(positionZ);
}

const std::vector<Ref<SpriteRenderer>>& TextRecord::WingSprites() {
    if (!_wingSprites) {
        // The optional tells "not looked up yet" from "looked up, none found". Sprites added later
        // are not seen.
        _wingSprites.emplace();
        for (SpriteRenderer* sprite : GetNode().GetAllInChildren<SpriteRenderer>(Search::IncludeInactive))
            _wingSprites->emplace_back(*sprite);
    }
    return *_wingSprites;
}

void TextRecord::SetDistanceText(float metres) {
    // Fractions are cut off, so 12.9 shows 12; zero, negative and NaN distances show 0.
    const int shown = metres > 0 ? static_cast<int>(std::min(metres, MaxShownDistance)) : 0;
    _textDistance->SetText(std::to_string(shown) + MeasurementUnits::DistanceShortUpper());
}

void TextRecord::ShowCoins(uint64_t value) {
    _textDistance->SetText(Format(_coinFormat, StringExtensions::ToStringWithSpaces(value)));
}

void TextRecord::LockCoinReward(uint64_t value) {
    _coinValue = value;
    _coinMode = true;
    _distanceLocked = true;
    ShowCoins(value);
    AnimateCoinReveal();
}

void TextRecord::AnimateCoinReveal() {
    Node& bump = BumpTransform();
    Tweens::Kill(bump);
    Tweens::Kill(*_textDistance);
    _textDistance->SetAlpha(0);
    bump.SetLocalScale(Vector3(0));

    // The sequence is tied to the bump node, so that the kill above finds it when a second reward
    // interrupts the first.
    const TweenSequence swings = Tweens::Sequence().SetTarget(bump);
    for (const Bump& step : RevealBumps)
        swings.Append(
            Tweens::Scale(bump, _textBaseScale * step.scale, step.time * _coinRevealDuration).SetEase(step.ease));
    Tweens::Fade(*_textDistance, 1, RevealFadeTime * _coinRevealDuration);
}

void TextRecord::CountDownAndClear() {
    if (!_coinMode) return;
    // Runs on a double and is clamped at zero before the cast, because a negative double cannot be
    // converted to an unsigned integer. At the end the text is blank, but the distance stays
    // locked until the label appears or is hidden again.
    Tweens::Value(static_cast<double>(_coinValue), 0, _coinCountdownDuration,
                  [this](double coins) { ShowCoins(static_cast<uint64_t>(std::max(coins, 0.0))); })
        .SetEase(Ease::Linear)
        .SetTarget(*_textDistance)
        .OnComplete([this] {
            _coinValue = 0;
            _coinMode = false;
            _textDistance->SetText("");
        });
}

void TextRecord::StartGlide() {
    if (_glideMonitor) _glideMonitor->StartMonitoring();
}

void TextRecord::UpdateGlide(float glide01) {
    if (_glideMonitor) _glideMonitor->SetGlideValue(glide01);
}

void TextRecord::StopGlide() {
    if (_glideMonitor) _glideMonitor->StopMonitoring(true);
}

} // namespace Vostrelin
