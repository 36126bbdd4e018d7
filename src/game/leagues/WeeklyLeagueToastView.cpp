/*
 * Shows one toast card: it slides in, optionally fills a progress bar, holds, and slides out or
 * stays. A caller first calls Bind, then, if wanted, BindProgress or BindProgressPhases and
 * PlaceOver, and last PlayAsync, which reads what they left behind. The bar has two layers: the
 * gain runs ahead and the green follows, capped by it. Tweens run on unscaled time, so a paused
 * game does not stop them, and Hide brings the card back to a neutral state for its next use.
 */
#include "game/leagues/WeeklyLeagueToastView.h"

#include "engine/animation/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/leagues/ui/WeeklyLeagueVisuals.h"

namespace Vostrelin {

REGISTER_COMPONENT(WeeklyLeagueToastView);

namespace {
// In seconds. FillAsync waits out the same dip before it moves the green, so the fill begins just
// as the bar springs up.
constexpr float AnticipationDip = 0.07f;
constexpr float AccentRise = 0.14f;
constexpr float AccentFall = 0.26f;
} // namespace

void WeeklyLeagueToastView::Describe(Fields& f) {
    f("_canvasGroup", _canvasGroup);
    f("_body", _body);
    f("_icon", _icon);
    f("_title", _title);
    f("_subtitle", _subtitle);
    f("_place", _place);
    f("_gained", _gained);
    f("_progressLabel", _progressLabel);
    f("_progress", _progress);
    f("_progressGain", _progressGain);
    f("_progressFill", _progressFill);
    f.Optional("_slideFrom", _slideFrom);
    f.Optional("_slideInDuration", _slideInDuration);
    f.Optional("_slideOutDuration", _slideOutDuration);
    f.Optional("_holdDuration", _holdDuration);
    f.Optional("_fillDelay", _fillDelay);
    f.Optional("_gapDuration", _gapDuration);
    f.Optional("_revealDuration", _revealDuration);
    f.Optional("_catchUpDelay", _catchUpDelay);
    f.Optional("_greenDuration", _greenDuration);
    f.Optional("_greenOvershoot", _greenOvershoot);
    f.Optional("_stepPause", _stepPause);
    f.Optional("_endPause", _endPause);
    f.Optional("_barScale", _barScale);
}

// The resting height has to be read before any slide moves the card. The card takes no input, so
// what lies beneath it stays usable.
void WeeklyLeagueToastView::OnCreate() {
    CaptureRest();
    _canvasGroup->SetAlpha(0);
    _canvasGroup->SetBlocksRaycasts(false);
    _canvasGroup->SetInteractable(false);
}

// The fill tweens call back into this object and must not outlive it.
void WeeklyLeagueToastView::OnDestroy() {
    for (const Tween& tween : {_sequence, _fillTween, _accentTween})
        tween.Kill();
}

// Whichever of OnCreate and PlayAsync comes first reads the height. A later reading could catch
// the card in the middle of a slide and shift its rest for good.
void WeeklyLeagueToastView::CaptureRest() {
    if (std::exchange(_restCaptured, true)) return;
    _restY = _body->AnchoredPosition().y;
}

// Puts the card back to its plain layout, so progress has to be bound after this. A missing icon
// is made transparent but keeps its tint, and a place of zero or less hides the rank.
void WeeklyLeagueToastView::Bind(const Sprite& icon, const std::string& title, const std::string& subtitle, int place) {
    _icon->SetSprite(icon);
    Color color = _icon->GetColor();
    color.a = icon ? 1.0f : 0.0f;
    _icon->SetColor(color);
    _title->SetText(title);
    _subtitle->SetText(subtitle);
    _subtitle->GetNode().SetActive(!subtitle.empty());
    _progress->SetActive(false);
    _place->GetNode().SetActive(place > 0);
    _place->SetText("Rank " + std::to_string(place));
    _gained->GetNode().SetActive(false);
}

// Sets the bar to its starting point; the end value waits in _fillTo for PlayAsync. Clearing the
// phases selects the single fill there.
void WeeklyLeagueToastView::BindProgress(float from, float to, const std::string& label) {
    _subtitle->GetNode().SetActive(false);
    _progress->SetActive(true);
    _fillTween.Kill();
    _accentTween.Kill();
    _phases.clear();
    _fillTo = std::clamp(to, 0.0f, 1.0f);
    // The gain goes first because SetGreen caps by it: a gain of 0.2 left from an earlier toast
    // would hold a green start of 0.75 down to 0.2.
    SetGain(from);
    SetGreen(from);
    _progress->SetLocalScale(VectorOne);
    _progressLabel->SetText(label);
}

// The phases are set after BindProgress, which clears them. With a first fraction of 0.67 and 400
// and 200 metres, the bar fills to 0.67 while the counter reaches 400, then to 1 while it reaches
// 600.
void WeeklyLeagueToastView::BindProgressPhases(float firstFraction, std::string firstReason, int64_t firstMeters,
                                               std::string secondReason, int64_t secondMeters) {
    BindProgress(0, firstFraction, firstReason);
    _phases = {{std::clamp(firstFraction, 0.0f, 1.0f), std::move(firstReason), firstMeters},
               {1, std::move(secondReason), secondMeters}};
    SetGained(0, false);
    _gained->GetNode().SetActive(true);
}

void WeeklyLeagueToastView::SetGain(float value) {
    _gain = std::clamp(value, 0.0f, 1.0f);
    _progressGain->SetFillAmount(_gain);
}

// Never passes the gain, so when the overshooting ease asks for 0.7 at a gain of 0.67, the green
// stays at 0.67.
void WeeklyLeagueToastView::SetGreen(float value) {
    _green = std::min(std::clamp(value, 0.0f, 1.0f), _gain);
    _progressFill->SetFillAmount(_green);
}

void WeeklyLeagueToastView::SetGained(int64_t meters, bool pulse) {
    _gainedMeters = meters;
    _gained->SetText("+" + WeeklyLeagueTexts::Meters(meters));
    if (pulse) Pulse(_gained->GetNode());
}

// The old tween is stopped and the scale reset first; otherwise a pulse that cuts into another
// would start from a swollen size and settle there.
void WeeklyLeagueToastView::Pulse(Node& node) const {
    Tweens::Kill(node);
    node.SetLocalScale(VectorOne);
    Tweens::PunchScale(node, Vector3(0.15f), 0.35f, 6, 0.5f).SetUnscaled().SetLink(*this);
}

// Without a target or a parent the card rests at its captured height. Otherwise, take a parent
// 1000 high and a card 100 high, both with pivot 0.5, the card anchored at the top, and a target
// centre at 480. The parent spans -500 to 500, the wanted top edge of 530 is cut to 500, the pivot
// lies at 450, and measured from the anchor at 500 the result is -50.
float WeeklyLeagueToastView::RestY() {
    if (!_placeOver || !_body->GetNode().Parent()) return _restY;
    // Centred on the target and kept inside the parent, then measured from the card's own anchor.
    const UiRect& target = UiRect::Of(*_placeOver);
    const UiRect& self = *_body;
    const UiRect& parent = UiRect::Of(*_body->GetNode().Parent());
    const float height = self.Height();
    const float bottom = -parent.Pivot().y * parent.Height();
    // The inner max keeps the lower edge inside and the outer min the upper one; for a card taller
    // than its parent the upper edge wins.
    const float top = std::min(std::max(parent.ScreenToLocal(target.ScreenCenter()).y + height / 2, bottom + height),
                               bottom + parent.Height());
    const float y =
        top - height * (1 - self.Pivot().y) - (bottom + parent.Height() * std::clamp(self.AnchorMin().y, 0.0f, 1.0f));
    Log::Info("[WeeklyLeagues] Toast placed over {}: screen ({:.2f}, {:.2f}), y {:.0f} (default {:.0f})",
              _placeOver->Name(), target.ScreenCenter().x, target.ScreenCenter().y, y, _restY);
    return y;
}

// Fills in two steps, first the gain with the metre counter, then the green. Both start from their
// present values, so a second phase carries on where the first ended. Without metres the counter
// is left alone.
Task<> WeeklyLeagueToastView::FillAsync(float to, std::optional<int64_t> meters, CancellationToken ct) {
    const int64_t from = _gainedMeters, target = _gainedMeters + meters.value_or(0);
    const bool counts = meters.has_value();
    const float gain = _gain;
    _fillTween.Kill();
    _fillTween = Tweens::Value(0.0f, 1.0f, _revealDuration,
                               [this, from, target, gain, to, counts](float t) {
                                   SetGain(gain + (to - gain) * t);
                                   if (counts) SetGained(from + static_cast<int64_t>((target - from) * t), false);
                               })
                     .SetEase(Ease::OutQuad)
                     .SetLink(*this)
                     .SetUnscaled();
    co_await _fillTween.Await(ct);
    // Sets the exact total, since the animated steps go through float and are cut to whole metres,
    // and pulses once at the end.
    if (counts) SetGained(target, true);
    // The dip is taken off the delay because it is waited out separately below: a _catchUpDelay of
    // 0.3 becomes 0.23 + 0.07, so the green still starts 0.3 s after the gain stops.
    co_await DelayRealtime(std::max(0.0f, _catchUpDelay - AnticipationDip), ct);

    PlayAccent();
    co_await DelayRealtime(AnticipationDip, ct);
    const float green = _green;
    _fillTween.Kill();
    _fillTween =
        Tweens::Value(0.0f, 1.0f, _greenDuration, [this, green, to](float t) { SetGreen(green + (to - green) * t); })
            .SetEase(Ease::OutBack, _greenOvershoot)
            .SetLink(*this)
            .SetUnscaled();
    co_await _fillTween.Await(ct);
}

// Dips, swells and settles the bar around the green fill. A _barScale of 1.1 dips to 0.9 first.
// With a _greenDuration of 0.6 the return starts at 0.34 + 0.07 = 0.41 and ends at 0.67, together
// with the fill. For a short fill the max makes the return wait until the swelling is over.
void WeeklyLeagueToastView::PlayAccent() {
    _accentTween.Kill();
    Node& bar = *_progress;
    _accentTween = Tweens::Sequence()
                       .SetLink(*this)
                       .SetUnscaled()
                       .Insert(0, Tweens::Scale(bar, 2 - _barScale, AnticipationDip).SetEase(Ease::InQuad))
                       .Insert(AnticipationDip, Tweens::Scale(bar, _barScale, AccentRise).SetEase(Ease::OutBack))
                       .Insert(std::max(AccentRise, _greenDuration - AccentFall) + AnticipationDip,
                               Tweens::Scale(bar, 1.0f, AccentFall).SetEase(Ease::OutBack));
}

Task<> WeeklyLeagueToastView::PlayAsync(CancellationToken ct, bool stay) {
    CaptureRest();
    GetNode().SetActive(true);
    UiRect& rect = *_body;
    // Worked out once, so the card does not follow a target that moves during the toast.
    const float rest = RestY();
    _sequence.Kill();
    _canvasGroup->SetAlpha(0);
    rect.SetAnchoredPosition({rect.AnchoredPosition().x, rest + _slideFrom});
    _sequence = Tweens::Sequence()
                    .SetLink(*this)
                    .SetUnscaled()
                    .Append(Tweens::Fade(*_canvasGroup, 1, _slideInDuration))
                    .Join(Tweens::AnchoredMoveY(rect, rest, _slideInDuration).SetEase(Ease::OutBack));
    co_await _sequence.Await(ct);
    if (_progress->IsActiveSelf() && _progressFill) {
        if (!_phases.empty()) {
            co_await DelayRealtime(_fillDelay, ct);
            for (size_t i = 0; i < _phases.size(); ++i) {
                _progressLabel->SetText(_phases[i].Reason);
                // The first reason arrives with the card, so only a change of text is stressed.
                if (i > 0) Pulse(_progressLabel->GetNode());
                co_await FillAsync(_phases[i].To, _phases[i].Meters, ct);
                co_await DelayRealtime(i + 1 == _phases.size() ? _endPause : _stepPause, ct);
            }
        } else {
            // The clock starts before the fill, so _holdDuration covers both: with a hold of 3 s
            // and 2 s spent filling, 1 s remains. If the fill used it all up, _stepPause still
            // leaves time to read.
            const double started = Time::RealtimeSinceStartup();
            co_await DelayRealtime(_fillDelay, ct);
            co_await FillAsync(_fillTo, std::nullopt, ct);
            co_await DelayRealtime(
                std::max<double>(_stepPause, _holdDuration - (Time::RealtimeSinceStartup() - started)), ct);
        }
    } else {
        co_await DelayRealtime(_holdDuration, ct);
    }
    // SlideOutAsync leaves from this height, perhaps much later if the card stays.
    _shownY = rest;
    if (stay) co_return;
    co_await SlideOutAsync(ct);
    // The caller is kept waiting with the card already hidden, which leaves a pause before the
    // next toast.
    if (_gapDuration > 0) co_await DelayRealtime(_gapDuration, ct);
}

// Does nothing for a card that is already hidden, so a late dismissal is harmless.
Task<> WeeklyLeagueToastView::SlideOutAsync(CancellationToken ct) {
    if (!GetNode().IsActiveSelf()) co_return;
    UiRect& rect = *_body;
    _sequence.Kill();
    _sequence = Tweens::Sequence()
                    .SetLink(*this)
                    .SetUnscaled()
                    .Append(Tweens::Fade(*_canvasGroup, 0, _slideOutDuration))
                    .Join(Tweens::AnchoredMoveY(rect, _shownY + _slideFrom, _slideOutDuration).SetEase(Ease::InBack));
    co_await _sequence.Await(ct);
    Hide();
}

// Forgets the target, so the next toast rests at the default height unless placed again. Tweens
// stopped halfway leave their nodes at an odd scale, hence the reset to one.
void WeeklyLeagueToastView::Hide() {
    _placeOver = {};
    for (const Tween& tween : {_sequence, _fillTween, _accentTween})
        tween.Kill();
    for (Node* node : {_progress.Get(), &_progressLabel->GetNode(), &_gained->GetNode()}) {
        Tweens::Kill(*node);
        node->SetLocalScale(VectorOne);
    }
    _canvasGroup->SetAlpha(0);
    GetNode().SetActive(false);
}

} // namespace Vostrelin
