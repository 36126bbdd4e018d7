/*
 * Draws a bar of multiplier zones with a pointer that sweeps back and forth over it, and reports
 * the multiplier as it changes. `Build` clears the previous round and spawns the segments and
 * labels from templates. `Freeze` then stops the pointer and stores the landed value, which
 * `ShowFlyingText` displays. In a bonus round the labels start at their normal values, and
 * `PlayBonusRevealAsync` counts them up to the bonus ones and brings in the badge.
 */
#include "game/ads/rv/MultiplierBarWidget.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/core/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/ads/rv/RvMinigameBonus.h"
#include "game/common/text/PriceFormatterUtility.h"

namespace Vostrelin {

REGISTER_COMPONENT(MultiplierBarWidget);

namespace {

constexpr float BadgePunchDuration = 0.5f;

std::string ValueText(float value) {
    return Format("x{0:0.##}", value);
}
std::string CountingText(float value) {
    return value < 3 ? Format("x{0:0.#}", value) : Format("x{0}", RoundToInt(value));
}
// Rounds to one decimal with halves going to the even digit: 1.25 becomes 12.5, then 12, then 1.2.
// The "x" is left to the caller or to the badge's format.
std::string BoostNumber(float boost) {
    return PriceFormatterUtility::FormatMultiplier(RoundHalfEven(boost * 10) / 10);
}

template <class T>
T& CopyBeside(T& original) {
    const Ref<Node> copy = Clone(original.GetNode(), original.GetNode().Parent());
    // The templates are kept inactive, and a copy has to be switched on to be seen.
    copy->SetActive(true);
    return copy->Require<T>();
}

// Collapses the horizontal anchors to one fraction of the parent's width, so 0.25 stays a quarter
// of the way along at any bar size. The vertical placement is kept.
void AnchorAtX(UiRect& rect, float x) {
    rect.SetAnchors({x, rect.AnchorMin().y}, {x, rect.AnchorMax().y});
    rect.SetAnchoredPosition({0, rect.AnchoredPosition().y});
}

} // namespace

void MultiplierBarWidget::Describe(Fields& f) {
    f("_segmentTemplate", _segmentTemplate);
    f("_labelTemplate", _labelTemplate);
    f("_pointer", _pointer);
    f("_flyingTextTemplate", _flyingTextTemplate);
    f("_bonusBadge", _bonusBadge);
    f("_bonusBadgeText", _bonusBadgeText);
    f("_zoneColors", _zoneColors);
    f("_bonusBadgeFormat", _bonusBadgeFormat);
    f("_pointerSpeed", _pointerSpeed);
    f("_minLabelSize", _minLabelSize);
    f("_maxLabelSize", _maxLabelSize);
    f("_labelEdgeInset", _labelEdgeInset);
    f("_bonusMinLabelSize", _bonusMinLabelSize);
    f("_bonusMaxLabelSize", _bonusMaxLabelSize);
    f("_bonusTopLabelSize", _bonusTopLabelSize);
    f("_flyRise", _flyRise);
    f("_flyDuration", _flyDuration);
    f("_badgePunchDegrees", _badgePunchDegrees);
    f("_bonusCountDelay", _bonusCountDelay);
    f("_bonusCountDuration", _bonusCountDuration);
    f("_bonusLabelStagger", _bonusLabelStagger);
    f("_bonusLabelScale", _bonusLabelScale);
    f("_bonusLabelWidth", _bonusLabelWidth);
    f("_badgeShowAt", _badgeShowAt);
    f("_badgePopDuration", _badgePopDuration);
    f("_badgePulseScale", _badgePulseScale);
    f("_badgePulseDuration", _badgePulseDuration);
}

// Records the resting pose before any tween alters it; `RestoreBasePose` returns to these values.
void MultiplierBarWidget::OnCreate() {
    _barScale = GetNode().LocalScale();
    if (!_bonusBadge) return;
    _badgeScale = _bonusBadge->LocalScale();
    _badgeRotation = _bonusBadge->LocalRotation();
}

std::string MultiplierBarWidget::FormatBoost(float boost) {
    return "x" + BoostNumber(boost);
}

void MultiplierBarWidget::Build(const Zones& zones, std::optional<float> pointerSpeed, const Zones& bonusZones) {
    // With no speed given, the current one stays, which may be the speed passed to an earlier
    // `Build`.
    _pointerSpeed = pointerSpeed.value_or(_pointerSpeed);
    for (const Ref<Node>& node : std::exchange(_spawned, {}))
        node->Destroy();
    // Killed before the pose is restored, so the old reveal cannot write over it.
    _bonusSequence.Kill();
    _bonusLabels.clear();
    RestoreBasePose();
    if (_bonusBadge) _bonusBadge->SetActive(false);

    // The bonus counts only if it has a value for each zone. Three zones with two bonus values
    // play as a normal round with a boost of 1.
    const bool bonus = !zones.empty() && zones.size() == bonusZones.size();
    const MultiplierBarModel normal(zones);
    // The model takes the bonus values at once, while the labels below are spawned from the normal
    // ones. `BonusSizeOf` reads this model, so it must be set before the loop.
    _model = bonus ? MultiplierBarModel(bonusZones) : normal;
    _bonusBoost = bonus ? RvMinigameBonus::BoostFactor(zones, bonusZones) : 1;
    if (bonus && _bonusBadgeText) _bonusBadgeText->SetText(Format(_bonusBadgeFormat, BoostNumber(_bonusBoost)));
    _segmentTemplate->GetNode().SetActive(false);
    _labelTemplate->GetNode().SetActive(false);
    if (_flyingTextTemplate) _flyingTextTemplate->GetNode().SetActive(false);

    const auto [least, most] = std::ranges::minmax(normal.Segments(), {}, &Segment::Value);
    const int count = static_cast<int>(normal.Segments().size());
    for (int i = 0; i < count; ++i) {
        const Segment& segment = normal.Segments()[i];
        // The rank runs from 0 for the smallest value to 1 for the largest: among 2, 3 and 5, the
        // 3 gets 1/3. Equal values leave no range to divide by, so all get the largest size.
        const float rank =
            Approximately(least.Value, most.Value) ? 1 : InverseLerp(least.Value, most.Value, segment.Value);
        SpawnSegment(segment);
        Text& label = SpawnLabel(segment, i - count / 2, Lerp(_minLabelSize, _maxLabelSize, rank));
        if (!bonus) continue;
        // The reveal animates the font size itself, so automatic sizing is off. No wrapping and a
        // minimum width give the longer bonus text room on one line.
        label.SetAutoSize(false);
        label.SetWrap(false);
        UiRect& rect = UiRect::Of(label.GetNode());
        rect.SetSizeAlong(0, std::max(rect.Width(), _bonusLabelWidth));
        // Pairs the segments of the two models by index, which relies on equal zone counts giving
        // the same layout.
        const float to = _model.Segments()[i].Value;
        _bonusLabels.push_back({label, segment.ZoneIndex, segment.Value, to, label.FontSize(), BonusSizeOf(to)});
    }
    _running = false;
    _phase = _t = 0;
    // Emptied so that the first running frame reports its multiplier even if it equals the last
    // one of the previous round.
    _lastReportedMultiplier.reset();
    DrawPointer();
}

Color MultiplierBarWidget::ColorOf(const Segment& segment) const {
    // Colours repeat when there are fewer of them than zones: with two colours, zone 2 takes the
    // first again. With none, everything is white.
    return _zoneColors.empty() ? Color{1, 1, 1, 1} : _zoneColors[segment.ZoneIndex % _zoneColors.size()];
}

void MultiplierBarWidget::SpawnSegment(const Segment& segment) {
    Image& image = CopyBeside(*_segmentTemplate);
    image.SetColor(ColorOf(segment));
    UiRect& rect = UiRect::Of(image.GetNode());
    // The anchors span the segment's share of the bar at full height, and zero offsets make the
    // image fill it exactly.
    rect.SetAnchors({segment.Start, 0}, {segment.End, 1});
    rect.SetOffsets({0, 0}, {0, 0});
    _spawned.push_back(image.GetNode());
}

Text& MultiplierBarWidget::SpawnLabel(const Segment& segment, int sideOfMiddle, float fontSize) {
    Text& label = CopyBeside(*_labelTemplate);
    label.SetText(ValueText(segment.Value));
    label.SetColor(ColorOf(segment));
    label.SetFontSize(fontSize);
    // Labels on the two sides are placed as mirror images. With an inset of 0.4, a segment from 0
    // to 0.2 has its label at 0.08, and one from 0.8 to 1 at 0.92.
    const float along = sideOfMiddle < 0 ? _labelEdgeInset : sideOfMiddle > 0 ? 1 - _labelEdgeInset : 0.5f;
    AnchorAtX(UiRect::Of(label.GetNode()), LerpUnclamped(segment.Start, segment.End, along));
    _spawned.push_back(label.GetNode());
    return label;
}

// Sizes go by place among the distinct values, not by the values themselves. For 4, 6, 10 and 15,
// the 15 gets the top size, and the others get the minimum, the midpoint and the maximum. Two
// distinct values are handled apart, since the division by size minus 2 would be by zero.
float MultiplierBarWidget::BonusSizeOf(float value) const {
    std::set<float> ladder;
    for (const Segment& segment : _model.Segments())
        ladder.insert(segment.Value);
    const auto found = ladder.find(value);
    if (ladder.size() <= 1 || found == ladder.end() || value == *ladder.rbegin()) return _bonusTopLabelSize;
    if (ladder.size() == 2) return _bonusMaxLabelSize;
    const auto place = static_cast<float>(std::distance(ladder.begin(), found));
    return Lerp(_bonusMinLabelSize, _bonusMaxLabelSize, place / static_cast<float>(ladder.size() - 2));
}

void MultiplierBarWidget::Update() {
    if (!_running) return;
    // Unscaled time keeps the pointer moving when the game's time scale is 0. The phase only
    // accumulates, and `PingPong` folds it into 0 to 1: 0.7 stays 0.7, 1.3 becomes 0.7 on the way
    // back, and 2.1 becomes 0.1.
    _phase += Time::UnscaledDeltaTime() * _pointerSpeed * GetSystem<MultiplierBarDevTuning>().speedScale;
    _t = PingPong(_phase, 1);
    DrawPointer();
    const float multiplier = CurrentMultiplier();
    // Listeners hear only changes, not every frame.
    if (_lastReportedMultiplier && Approximately(multiplier, *_lastReportedMultiplier)) return;
    _lastReportedMultiplier = multiplier;
    OnCurrentMultiplierChanged.Raise(multiplier);
}

void MultiplierBarWidget::DrawPointer() {
    AnchorAtX(*_pointer, _t);
}

float MultiplierBarWidget::Freeze() {
    _running = false;
    // `ShowFlyingText` reads this stored value, so the bar has to be frozen before it is called.
    return _landedMultiplier = CurrentMultiplier();
}

void MultiplierBarWidget::ShowFlyingText() {
    if (!_flyingTextTemplate) return;
    Text& text = CopyBeside(*_flyingTextTemplate);
    text.SetText(ValueText(_landedMultiplier));
    text.SetColor(ColorOf(_model.SegmentAt(_t)));
    UiRect& rect = UiRect::Of(text.GetNode());
    AnchorAtX(rect, _t);
    Tweens::AnchoredMoveY(rect, rect.AnchoredPosition().y + _flyRise, _flyDuration)
        .SetEase(Ease::OutCubic)
        .SetUnscaled();
    // The copy is not in `_spawned`, so `Build` does not remove it; the end of the fade does.
    Tweens::Fade(text, 0, _flyDuration).SetEase(Ease::InQuad).SetUnscaled().OnComplete([&text] {
        text.GetNode().Destroy();
    });
}

Task<> MultiplierBarWidget::PlayBonusRevealAsync(CancellationToken ct) {
    if (!IsBonusRound()) co_return;
    _bonusSequence.Kill();
    _bonusSequence = Tweens::Sequence().SetUnscaled().SetLink(*this);
    // Holds the latest finish among the labels and the badge. The punch of the whole bar starts
    // 0.1 s before it, overlapping the last movement.
    float end = 0;
    for (const BonusLabel& label : _bonusLabels)
        if (label.Label) end = std::max(end, InsertCount(label));
    if (_bonusBadge) end = std::max(end, InsertBadge());
    _bonusSequence.Insert(end - 0.1f, Tweens::PunchScale(GetNode(), Vector3(0.05f), 0.3f, 6, 0.8f));
    // Cancelling kills the sequence and throws, so the pulse below does not start.
    co_await _bonusSequence.Await(ct, TweenCancel::KillAndThrow);

    // The badge may have been destroyed or hidden during the wait.
    if (!_bonusBadge || !_bonusBadge->IsActive()) co_return;
    _badgePulse.Kill();
    // Kept out of the sequence because it loops forever, and the await above would never finish.
    _badgePulse = Tweens::Scale(*_bonusBadge, _badgeScale * _badgePulseScale, _badgePulseDuration)
                      .SetEase(Ease::InOutSine)
                      .SetLoops(Tween::Forever, LoopType::Yoyo)
                      .SetUnscaled()
                      .SetLink(*_bonusBadge);
}

float MultiplierBarWidget::InsertCount(const BonusLabel& label) {
    const float duration = std::max(0.05f, _bonusCountDuration);
    // Labels of one zone start together, and each further zone starts later: with a delay of 0.2
    // and a stagger of 0.1, zone 2 starts at 0.4 s.
    const float start =
        std::max(0.0f, _bonusCountDelay) + std::max(0.0f, _bonusLabelStagger) * static_cast<float>(label.ZoneIndex);
    const float swell = 0.55f * duration;
    Node& node = label.Label->GetNode();
    // Captures its own copy of the label data, because `Build` clears the list it came from.
    const auto count = [label](float p) {
        if (!label.Label) return;
        // The last step switches to the exact format, so a label that counted in whole numbers can
        // end on "x7.5".
        label.Label->SetText(p < 1 ? CountingText(Lerp(label.From, label.To, p)) : ValueText(label.To));
        label.Label->SetFontSize(Lerp(label.FromSize, label.ToSize, p));
    };
    // Both scale targets are computed here, before anything moves, so the second tween returns to
    // the resting scale. The swell takes 55% of the duration and the settling the rest.
    _bonusSequence.Insert(start, Tweens::Value(0.0f, 1, duration, count).SetEase(Ease::OutCubic))
        .Insert(start, Tweens::Scale(node, node.LocalScale() * _bonusLabelScale, swell).SetEase(Ease::OutQuad))
        .Insert(start + swell, Tweens::Scale(node, node.LocalScale(), duration - swell).SetEase(Ease::OutBack));
    return start + duration;
}

float MultiplierBarWidget::InsertBadge() {
    const float show = std::max(0.0f, _bonusCountDelay + _badgeShowAt);
    // Shrunk to nothing now, so the badge grows from zero once the callback makes it active.
    _bonusBadge->SetLocalScale(Vector3(0));
    _bonusSequence
        .InsertCallback(show,
                        [badge = _bonusBadge] {
                            if (badge) badge->SetActive(true);
                        })
        .Insert(show, Tweens::Scale(*_bonusBadge, _badgeScale, _badgePopDuration).SetEase(Ease::OutBack, 2.2f))
        .Insert(show + 0.6f * _badgePopDuration,
                Tweens::PunchRotation(*_bonusBadge, {0, 0, _badgePunchDegrees}, BadgePunchDuration, 8, 0.6f));
    return show + _badgePopDuration + BadgePunchDuration;
}

void MultiplierBarWidget::OnDisable() {
    // Completed rather than killed, so that a bar disabled during the reveal keeps the final bonus
    // values and not half-counted ones. The pose is restored afterwards, over whatever scale the
    // tweens ended on.
    _bonusSequence.Complete();
    RestoreBasePose();
}

void MultiplierBarWidget::RestoreBasePose() {
    // The endless pulse must stop first, or it would go on changing the badge's scale after the
    // reset.
    _badgePulse.Kill();
    GetNode().SetLocalScale(_barScale);
    if (!_bonusBadge) return;
    _bonusBadge->SetLocalScale(_badgeScale);
    _bonusBadge->SetLocalRotation(_badgeRotation);
}

} // namespace Vostrelin
