/*
 * Drives the display of a running race: timer, speedometer, boost, race bar, leaderboard and the
 * large centre label with its dark band. Setters take values from outside and skip some rewrites
 * that would change nothing, while Update eases the needle and markers and keeps the label clear
 * of the leaderboard. The centre banners share one label, its tweens and the counter _labelShow: a
 * new banner raises the counter, and a sequence that wakes to a different number stops without
 * touching anything. Banners also drain the colour of the whole scene, a setting outside the
 * screen, so _drained records whether it still has to be given back. FadeChrome(0) clears the rest
 * of the screen for a banner that stands alone, and HideWasted brings it back.
 */
#include "game/race/ui/RacePlayScreen.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/Runtime.h"
#include "engine/render/Rendering.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "game/common/text/MeasurementUnits.h"
#include "game/race/ui/RaceBarMarker.h"

#include <cmath>

namespace Vostrelin {

REGISTER_COMPONENT(RacePlayScreen);

namespace {

constexpr float ChromeFadeSeconds = 0.25f;
constexpr float Drained = -100;
constexpr float LabelPopScale = 2;
constexpr float LabelPopSeconds = 1;
constexpr float MinLabelSize = 40;

std::string Hex6(Color color) {
    // Drops the leading character and keeps the six after it, so a string shaped like "#FFCC00FF"
    // gives "FFCC00". Callers write the "#" of the tag themselves.
    return color.ToHex().substr(1, 6);
}

/// The scene's colour, tweened on game time; one tween at a time.
struct SceneSaturation final : System {
    Tween tween;
};

// The old tween is killed first, or two of them would write the same setting in turn. The tween
// sits in a system and is linked to no node, so a return of colour started in OnDestroy can run on
// after the screen is gone.
void SaturateScene(float target, float duration, float delay) {
    Tween& tween = GetSystem<SceneSaturation>().tween;
    tween.Kill();
    tween = Tweens::To<float>([] { return Rendering::Settings().saturation; },
                              [](float value) { Rendering::Settings().saturation = value; }, target, duration)
                .SetDelay(delay);
}

} // namespace

void RacePlayScreen::Describe(Fields& f) {
    ScreenView::Describe(f);
    f("_timerText", _timerText);
    f.Optional("_timer", _timer);
    f("_warningColor", _warningColor);
    f("_markersRoot", _markersRoot);
    f("_markerTemplate", _markerTemplate);
    f.Optional("_localFill", _localFill);
    f("_markerFollowSpeed", _markerFollowSpeed);
    f.Optional("_finishFlag", _finishFlag);
    f.Optional("_raceBar", _raceBar);
    f("_leaderboardOffset", _leaderboardOffset);
    f("_leaderboardFontSize", _leaderboardFontSize);
    f("_leaderboardAlpha", _leaderboardAlpha);
    f("_labelGap", _labelGap);
    f.Optional("_wastedGroup", _wastedGroup);
    f.Optional("_wastedText", _wastedText);
    f("_resultColor", _resultColor);
    f("_recordColor", _recordColor);
    f.Optional("_speedText", _speedText);
    f("_speedArrows", _speedArrows);
    f("_boostImages", _boostImages);
    f.Optional("_leaveButton", _leaveButton);
}

// ---- Life -----------------------------------------------------------------------------------------------------------

void RacePlayScreen::OnCreate() {
    ScreenView::OnCreate();
    // The template only serves as the source of copies; AddRacer switches each copy on.
    _markerTemplate->GetNode().SetActive(false);
    if (_leaveButton) _leaveButton->clicked.Subscribe(this, [this] { LeaveClicked.Raise(); });
    if (_wastedGroup) {
        _wastedGroup->SetAlpha(0);
        // PlaceLabel measures every shift from this position and from _labelPosition below, so
        // both are taken before anything moves.
        _bandPosition = UiRect::Of(_wastedGroup->GetNode()).AnchoredPosition();
    }
    if (_wastedText) {
        Text& label = *_wastedText;
        _wastedLabel = label.GetText();
        _wastedColor = label.GetColor();
        _labelPosition = label.GetRect().AnchoredPosition();
        // The lower limit must not exceed the label's own size: a label of size 90 may shrink to
        // 40, one of size 30 keeps 30.
        label.SetMinFontSize(std::min(MinLabelSize, label.FontSize()));
        label.SetAutoSize(true);
        label.SetWrap(false);
        // ShowFallResult puts size and colour tags into this label.
        label.SetRichText(true);
        label.SetAlpha(0);
    }
    _timerColor = _timerText->GetColor();
    BuildLeaderboard();
    // Comes after BuildLeaderboard, because without a race bar the leaderboard is a direct child
    // of the screen and has to be collected too.
    CollectChrome();
    if (_localFill) _localFill->SetFillAmount(0);
    for (const Ref<Node>& arrow : _speedArrows)
        if (arrow) arrow->SetLocalRotation(Euler(0, 0, MinArrowAngle));
}

void RacePlayScreen::OnDestroy() {
    _wastedRun.reset();
    // The scene gets its colour back even when the screen goes in the middle of a banner.
    if (_drained) SaturateScene(0, WastedFadeSeconds, 0);
}

void RacePlayScreen::OnShown() {
    // The flight's input goes to the game beneath.
    SetGateInteractive(false);
}

Task<> RacePlayScreen::PlayEnterAsync(CancellationToken ct) {
    if (!_animationGate) co_return;
    _animationGate->SetAlpha(0);
    co_await Tweens::Fade(*_animationGate, 1, FadeSeconds).SetUnscaled().Await(ct);
}

Task<> RacePlayScreen::PlayExitAsync(CancellationToken ct) {
    if (!_animationGate) co_return;
    co_await Tweens::Fade(*_animationGate, 0, FadeSeconds).SetUnscaled().Await(ct);
}

void RacePlayScreen::BuildLeaderboard() {
    Node& parent = _raceBar ? *_raceBar : GetNode();
    const Ref<Node> holder = Node::Create("Leaderboard", parent);
    UiRect& rect = holder->Add<UiRect>();
    // Anchored to the lower right corner of its parent with the pivot at its own upper right, so
    // the list hangs down from there and grows downwards as racers are added.
    rect.SetAnchors({1, 0}, {1, 0});
    rect.SetPivot({1, 1});
    rect.SetAnchoredPosition(_leaderboardOffset);
    rect.SetSizeDelta({800, 600});
    CanvasGroup& group = holder->Add<CanvasGroup>();
    group.SetAlpha(_leaderboardAlpha);
    group.SetBlocksRaycasts(false);
    group.SetInteractable(false);
    Text& text = holder->Add<Text>();
    // In the timer's face: the race font's heavy outline keeps white lines readable on a pale sky.
    if (_timerText && _timerText->Outline()) text.SetOutline(*_timerText->Outline(), _timerText->OutlineColor());
    text.SetFontSize(_leaderboardFontSize);
    text.SetAutoSize(false);
    text.SetAlignment(Alignment::TopRight);
    text.SetWrap(false);
    text.SetColor(Color::White);
    text.SetRaycastTarget(false);
    _leaderboard = text;
    holder->SetActive(false);
}

// Gathers what FadeChrome fades: the direct children of the screen, each with a CanvasGroup, added
// where there is none. The banner's label and band are left out, since they must stay visible
// while everything else goes.
void RacePlayScreen::CollectChrome() {
    const Node* label = _wastedText ? &_wastedText->GetNode() : nullptr;
    const Node* group = _wastedGroup ? &_wastedGroup->GetNode() : nullptr;
    for (const Ref<Node>& child : GetNode().Children()) {
        if (child.Get() == label || child.Get() == group) continue;
        // A child that holds the label somewhere below it is left out as well, as its alpha would
        // fade the label too.
        if (label && label->IsChildOf(*child)) continue;
        _chrome.emplace_back(child->GetOrAdd<CanvasGroup>());
    }
}

void RacePlayScreen::FadeChrome(float alpha) {
    for (const Ref<CanvasGroup>& group : _chrome) {
        if (!group) continue;
        // A fade still running towards the other value is stopped first, so HideWasted directly
        // followed by a new banner ends at the banner's value. SetTarget ties the new tween to the
        // same group that Kill is given.
        Tweens::Kill(*group);
        Tweens::Fade(*group, alpha, ChromeFadeSeconds).SetUnscaled().SetTarget(*group).SetLink(*group);
    }
}

void RacePlayScreen::Saturate(float target, float duration, float delay) {
    // Follows the target and not the present colour: as soon as a return to 0 is ordered, even a
    // delayed one, nothing is left for OnDestroy to do.
    _drained = target < 0;
    SaturateScene(target, duration, delay);
}

// ---- Per frame ------------------------------------------------------------------------------------------------------

void RacePlayScreen::Update() {
    const float dt = Time::UnscaledDeltaTime();
    for (const auto& [id, marker] : _markers)
        if (marker) marker->Tick(dt, _markerFollowSpeed);
    // Read after the markers have ticked, so the fill uses the position that the local marker
    // shows in this frame. Without a local racer the bar stays empty.
    if (_localFill) _localFill->SetFillAmount(_local ? Clamp01(_local->Shown()) : 0);
    // Closes a share of the gap in each frame. With a speed of 5 and a frame of 0.1 s that is half
    // of it; a frame of 0.5 s would give 2.5, and the clamp makes the needle land on the target
    // instead of swinging past it.
    _arrowAngle += (_targetAngle - _arrowAngle) * Clamp01(ArrowLerpSpeed * dt);
    for (const Ref<Node>& arrow : _speedArrows)
        if (arrow) arrow->SetLocalRotation(Euler(0, 0, _arrowAngle));
    PlaceLabel();
}

// Runs in every frame in which the label is visible, because the leaderboard's length and the
// label's text can change while a banner is up.
void RacePlayScreen::PlaceLabel() {
    if (!_wastedText || _wastedText->Alpha() <= 0) return;
    UiRect& label = _wastedText->GetRect();
    UiRect* band = _wastedGroup ? &UiRect::Of(_wastedGroup->GetNode()) : nullptr;
    // The dark band behind the label goes wherever the label goes.
    const auto place = [&](float push) {
        label.SetAnchoredPosition(_labelPosition - Vector2(0, push));
        if (band) band->SetAnchoredPosition(_bandPosition - Vector2(0, push));
    };
    // Back to the stored positions before measuring, or each frame would add its push to the last
    // one. This is also the final place whenever no push is needed.
    place(0);
    // A label that stands alone has had the chrome faded out around it, so there are no lines to
    // avoid.
    if (_labelAlone || !_leaderboard || !_leaderboard->GetNode().IsActive()) return;
    // The label's text stays clear of the leaderboard's last line, in the label's parent space, and so does the
    // band's top, which would dim the lines it covers.
    const UiRect* parent = label.ParentRect();
    if (!parent) return;
    const auto inParent = [&](const UiRect& rect, float y) {
        return parent->GetNode().InverseTransformPoint(rect.GetNode().TransformPoint({0, y, 0})).y;
    };
    const UiRect& board = _leaderboard->GetRect();
    // The list is aligned to the top of its rect, so its last line ends one preferred height below
    // the upper edge, wherever the rect itself ends.
    const float boardBottom = inParent(board, board.LocalRect().YMax()) - _leaderboard->PreferredHeight();
    const float textHeight = std::min(_wastedText->PreferredHeight(), label.Height());
    const float textTop = inParent(label, 0) + textHeight / 2;
    // With the text's top at 120, the board's bottom at 90 and a gap of 10, the push is 120 - 80 =
    // 40. A negative result means there is room already.
    float push = textTop - (boardBottom - _labelGap);
    // The two heights can only be compared when the band has the same parent as the label. A band
    // top at 150 over a board bottom at 90 asks for 60, and the larger push wins.
    if (band && band->ParentRect() == parent)
        push = std::max(push, inParent(*band, band->LocalRect().YMax()) - boardBottom);
    if (push > 0) place(push);
}

// ---- Timer, speedometer, boost --------------------------------------------------------------------------------------

std::string RacePlayScreen::TimerText(float secondsLeft) {
    // Rounds up, so "0:00" appears only when no time is left: 59.2 gives 60 and "1:00", 0.3 gives
    // "0:01". Negative time counts as zero.
    const auto s = static_cast<int>(std::ceil(std::max(0.0f, secondsLeft)));
    return fmt::format("{}:{:02}", s / 60, s % 60);
}

std::string RacePlayScreen::ShownTime() const {
    return _timerText ? _timerText->GetText() : std::string();
}

void RacePlayScreen::SetTime(float secondsLeft) {
    const auto s = static_cast<int>(std::ceil(std::max(0.0f, secondsLeft)));
    // Can be called in every frame: text, colour and pulse change once per whole second.
    if (s == _shownSeconds) return;
    _shownSeconds = s;
    _timerText->SetText(TimerText(secondsLeft));
    _timerText->SetColor(s > WarningSeconds ? _timerColor : _warningColor);
    // Only the last PulseSeconds pulse, and zero itself does not.
    if (s < 1 || s > PulseSeconds) return;
    Node& timer = _timer ? *_timer : _timerText->GetNode();
    // The previous punch is ended and the scale set to 1 before the next one starts, so that a
    // punch cut short cannot become the resting size of the next.
    _timerPulse.Complete();
    timer.SetLocalScale(Vector3(1));
    _timerPulse =
        Tweens::PunchScale(timer, Vector3(TimerPulseScale), TimerPulseDuration, 1, 0).SetUnscaled().SetLink(timer);
}

void RacePlayScreen::SetSpeedometerShown(bool shown, float fadeSeconds) {
    if (!_speedText) return;
    Ref<Node> child = _speedText->GetNode();
    // Climbs from the speed text to the direct child of the screen that contains it, so the whole
    // speedometer fades and not just its digits. If the climb ends anywhere else, the test below
    // gives up.
    while (child && child->Parent() && child->Parent().Get() != &GetNode())
        child = child->Parent();
    if (!child || child->Parent().Get() != &GetNode()) return;
    // For a child that CollectChrome took, this is the same CanvasGroup that FadeChrome works on,
    // so the later of the two calls sets its alpha.
    CanvasGroup& group = child->GetOrAdd<CanvasGroup>();
    Tweens::Kill(group);
    const float alpha = shown ? 1.0f : 0.0f;
    if (fadeSeconds <= 0)
        group.SetAlpha(alpha);
    else
        Tweens::Fade(group, alpha, fadeSeconds).SetUnscaled().SetTarget(group).SetLink(group);
}

// Linear from MinArrowAngle at rest to MaxArrowAngle at full speed and beyond. If these were 90
// and -90, half speed would give 90 - 180 * 0.5 = 0. A maximum of zero or less leaves the needle
// at rest instead of dividing by it.
float RacePlayScreen::NeedleAngle(float speed, float maxSpeed) {
    const float ratio = maxSpeed > 0 ? Clamp01(speed / maxSpeed) : 0.0f;
    return MinArrowAngle - (MinArrowAngle - MaxArrowAngle) * ratio;
}

void RacePlayScreen::SetSpeed(float speed, float maxSpeed) {
    _targetAngle = NeedleAngle(speed, maxSpeed);
    if (!_speedText) return;
    // The digits stop at the maximum like the needle, and the cast cuts the fraction: 57.9 shows
    // 57. The needle only gets its target here; Update moves it.
    const auto shown = static_cast<int>(std::min(speed, maxSpeed));
    if (shown == _shownSpeed) return;
    _shownSpeed = shown;
    _speedText->SetText(fmt::format("{}", shown));
}

void RacePlayScreen::SetBoost(float boost01) {
    for (const Ref<Image>& image : _boostImages)
        if (image) image->SetFillAmount(boost01);
}

// ---- Leaderboard ----------------------------------------------------------------------------------------------------

std::string RacePlayScreen::LeaderboardText(const std::vector<LeaderboardRow>& rows, Color highlight) {
    std::string text;
    for (size_t i = 0; i < rows.size(); ++i) {
        const LeaderboardRow& row = rows[i];
        std::string line = fmt::format("{}. <noparse>{}</noparse> ", i + 1, row.Nickname);
        if (row.Finished)
            line += FormatNumber(row.Seconds, "0.00") + " sec";
        else
            line += MeasurementUnits::FormatDistance(row.Metres);
        if (row.IsLocal) line = "<color=#" + Hex6(highlight) + ">" + line + "</color>";
        if (i > 0) text += "\n";
        text += line;
    }
    return text;
}

void RacePlayScreen::SetLeaderboard(const std::vector<LeaderboardRow>& rows) {
    if (!_leaderboard) return;
    Node& node = _leaderboard->GetNode();
    // An empty list hides the node and keeps its old text; PlaceLabel then sees an inactive board
    // and leaves the label where it is.
    if (rows.empty()) {
        node.SetActive(false);
        return;
    }
    _leaderboard->SetText(LeaderboardText(rows, _recordColor));
    node.SetActive(true);
}

// ---- Race bar -------------------------------------------------------------------------------------------------------

void RacePlayScreen::AddRacer(const std::string& id, const Sprite& avatar, bool isLocal) {
    // The reference points into the map, so assigning to it below stores the marker. An id that is
    // already there keeps its marker and is only bound again.
    Ref<RaceBarMarker>& marker = _markers[id];
    if (!marker) {
        const Ref<Node> copy = Clone(_markerTemplate->GetNode(), _markersRoot);
        copy->SetName("Marker " + id);
        copy->SetActive(true);
        marker = copy->Require<RaceBarMarker>();
    }
    marker->Bind(avatar, isLocal);
    if (isLocal) _local = marker;
    // A new copy joins at the end of the siblings, so the local marker has to be moved behind it
    // again to stay on top.
    KeepLocalLast();
}

void RacePlayScreen::KeepLocalLast() {
    if (_local) _local->GetNode().SetAsLastSibling();
}

Ref<RaceBarMarker> RacePlayScreen::MarkerOf(const std::string& id) const {
    // Uses find, as operator[] would add an empty entry for an unknown id. Callers test the
    // result, so progress, finish or drop for an unknown racer does nothing.
    const auto found = _markers.find(id);
    return found == _markers.end() ? Ref<RaceBarMarker>() : found->second;
}

void RacePlayScreen::SetProgress(const std::string& id, float progress) {
    if (const Ref<RaceBarMarker> marker = MarkerOf(id)) marker->Reach(progress);
}

// The flag's centre as a fraction of the bar's width, measured through world space because flag
// and markers may have different parents. With a left edge of -400, a width of 800 and the centre
// at 360 the result is 760 / 800 = 0.95. Without a flag or a usable width the finish is the end of
// the bar, 1.
float RacePlayScreen::FlagPosition() const {
    if (!_finishFlag || !_markersRoot) return 1;
    const UiRect& root = UiRect::Of(*_markersRoot);
    const Rect box = root.LocalRect();
    if (box.width <= 0) return 1;
    const UiRect& flag = UiRect::Of(*_finishFlag);
    const Vector3 centre = flag.GetNode().TransformPoint(Vector3(flag.LocalRect().Center(), 0));
    const float x = _markersRoot->InverseTransformPoint(centre).x;
    return (x - box.x) / box.width;
}

void RacePlayScreen::FinishRacer(const std::string& id) {
    const Ref<RaceBarMarker> marker = MarkerOf(id);
    if (!marker || marker->IsDropped()) return;
    marker->Finish(FlagPosition(), FinishHoldSeconds);
    // Waits just as long as the hold passed to Finish, then moves the marker forward.
    RaiseAfterHoldAsync(id, DestroyToken()).Forget();
}

// The id is taken by value because the coroutine goes on after the caller's string may be gone.
// The marker is looked up afresh after the wait.
Task<> RacePlayScreen::RaiseAfterHoldAsync(std::string id, CancellationToken ct) {
    co_await DelayRealtime(FinishHoldSeconds, ct);
    if (const Ref<RaceBarMarker> marker = MarkerOf(id)) marker->GetNode().SetAsLastSibling();
    KeepLocalLast();
}

void RacePlayScreen::DropRacer(const std::string& id) {
    if (const Ref<RaceBarMarker> marker = MarkerOf(id)) marker->Drop();
}

// ---- The centre label -----------------------------------------------------------------------------------------------

void RacePlayScreen::PopLabel(const std::string& text, Color color) {
    Text& label = *_wastedText;
    Node& node = label.GetNode();
    _labelFade.Kill();
    _labelScale.Kill();
    label.SetText(text);
    label.SetColor(Color{color.r, color.g, color.b, 0});
    node.SetLocalScale(Vector3(LabelPopScale));
    _labelFade = Tweens::Fade(label, 1, WastedFadeSeconds).SetLink(node);
    _labelScale = Tweens::Scale(node, 1.0f, LabelPopSeconds).SetEase(Ease::OutBounce).SetLink(node);
}

void RacePlayScreen::ShowWasted() {
    // Taking a new number retires any sequence still waiting for an earlier banner.
    const int showing = ++_labelShow;
    if (_wastedGroup) {
        _groupFade.Kill();
        _wastedGroup->SetAlpha(0);
        _groupFade = Tweens::Fade(*_wastedGroup, 1, WastedFadeSeconds).SetLink(*_wastedGroup);
    }
    if (_wastedText) PopLabel(_wastedLabel, _wastedColor);
    Saturate(Drained, WastedFadeSeconds, 0);
    WastedSequenceAsync(showing, DestroyToken()).Forget();
}

Task<> RacePlayScreen::WastedSequenceAsync(int showing, CancellationToken ct) {
    const Outcome<> held = co_await Delay(WastedHoldSeconds, ct).Settled();
    // Must come before anything else: a newer banner owns the label and the colour now, even if
    // this wait was cancelled.
    if (showing != _labelShow) co_return;
    if (held.Failed()) {
        // On a cancelled hold the colour returns at once, with no fade.
        Saturate(0, 0, 0);
        co_return;
    }
    if (_wastedGroup) _groupFade = Tweens::Fade(*_wastedGroup, 0, WastedFadeSeconds).SetLink(*_wastedGroup);
    if (_wastedText) _labelFade = Tweens::Fade(*_wastedText, 0, WastedFadeSeconds).SetLink(_wastedText->GetNode());
    // The delay equals the length of the fade-out, so the colour starts to return only when the
    // label and band have gone.
    Saturate(0, WastedFadeSeconds, WastedFadeSeconds);
}

// Adds a second line to the banner of ShowWasted without taking a new number, so the sequence
// already running still ends it. The text is built from the stored label each time, so a second
// call replaces the result line instead of adding another.
void RacePlayScreen::ShowFallResult(float metres, bool record) {
    if (!_wastedText) return;
    const Color color = record ? _recordColor : _resultColor;
    const std::string text =
        fmt::format("{}\n<size={}%><color=#{}>{}: {}</color></size>", _wastedLabel, FallResultSizePercent, Hex6(color),
                    record ? "YOUR NEW RECORD" : "YOUR RESULT", MeasurementUnits::FormatDistance(metres));
    _wastedText->SetText(text);
    // The flag keeps the fade from starting again on a repeated call and tells HideWasted that
    // there is chrome to bring back.
    if (record && !_labelAlone) {
        _labelAlone = true;
        FadeChrome(0);
    }
}

void RacePlayScreen::ShowResult(float seconds, bool record) {
    if (!_wastedText) return;
    // Has to come before _labelAlone is set: it clears that flag and fades the chrome in, which a
    // record then turns round with FadeChrome(0).
    HideWasted();
    const int showing = ++_labelShow;
    _labelAlone = record;
    if (record) FadeChrome(0);
    const std::string text =
        std::string(record ? "YOUR NEW RECORD" : "YOUR RESULT") + ":\n" + FormatNumber(seconds, "0.00") + " sec";
    PopLabel(text, record ? _recordColor : _resultColor);
    Saturate(Drained, WastedFadeSeconds, 0);
    ResultSequenceAsync(showing, DestroyToken()).Forget();
}

Task<> RacePlayScreen::ResultSequenceAsync(int showing, CancellationToken ct) {
    const Outcome<> held = co_await Delay(WastedSeconds, ct).Settled();
    if (showing != _labelShow) co_return;
    if (!held.Failed() && _wastedText)
        _labelFade = Tweens::Fade(*_wastedText, 0, WastedFadeSeconds).SetLink(_wastedText->GetNode());
    // Runs after a cancelled hold too, so the scene does not stay grey; only the label's fade
    // depends on a completed hold.
    Saturate(0, WastedFadeSeconds, 0);
}

// Starts no sequence of its own, so the banner stays until a later call ends it. ShowAllLeftAsync
// adds its own ending; ShowTimeIsOver does not.
void RacePlayScreen::ShowLabelAlone(const std::string& text) {
    HideWasted();
    ++_labelShow;
    _labelAlone = true;
    FadeChrome(0);
    PopLabel(text, _resultColor);
    Saturate(Drained, WastedFadeSeconds, 0);
}

void RacePlayScreen::ShowTimeIsOver() {
    if (!_wastedText) return;
    ShowLabelAlone(TimeIsOverLabel);
    Text& label = *_wastedText;
    // The auto-size shrinks the words into 80% of the screen.
    const float screenWidth = UiRect::Of(GetNode()).Width();
    // Equal margins on both sides leave the allowed width. With label and screen both 1000 wide
    // and a share of 0.8 that is (1000 - 800) / 2 = 100 each; a label narrower than the limit gets
    // no margin.
    const float margin = std::max(0.0f, (label.GetRect().Width() - TimeIsOverMaxWidth * screenWidth) / 2);
    Insets insets = label.Margin();
    insets.left = insets.right = margin;
    label.SetMargin(insets);
    Node& node = label.GetNode();
    // PopLabel has just started its own drop; it is replaced here by one with this banner's scale
    // and duration.
    _labelScale.Kill();
    node.SetLocalScale(Vector3(TimeIsOverPopScale));
    _labelScale = Tweens::Scale(node, 1.0f, TimeIsOverPopSeconds).SetEase(Ease::OutBounce).SetLink(node);
}

Task<> RacePlayScreen::ShowAllLeftAsync(CancellationToken ct) {
    if (!_wastedText) co_return;
    ShowLabelAlone(AllLeftLabel);
    // Read after ShowLabelAlone, which has just raised the counter, so this is the banner's own
    // number.
    const int showing = _labelShow;
    const CancellationSource linked = CancellationSource::Linked({ct, DestroyToken()});
    // The fade-out is taken off the hold, so the two together last AllLeftSeconds. Either the
    // caller's token or the end of the screen cuts the wait short.
    const Outcome<> held = co_await Delay(AllLeftSeconds - WastedFadeSeconds, linked.Token()).Settled();
    if (showing != _labelShow) co_return;
    if (held.Failed()) {
        Saturate(0, WastedFadeSeconds, 0);
        co_return;
    }
    _labelFade = Tweens::Fade(*_wastedText, 0, WastedFadeSeconds).SetLink(_wastedText->GetNode());
    Saturate(0, WastedFadeSeconds, 0);
    // A cancelled fade ends the banner as quietly as a cancelled hold.
    co_await Delay(WastedFadeSeconds, linked.Token()).Settled();
}

// Clears the banner at once, without a fade. It leaves _labelShow and the scene's colour alone, so
// a sequence that is still holding wakes with a matching number and gives the colour back itself.
void RacePlayScreen::HideWasted() {
    if (_labelAlone) {
        _labelAlone = false;
        FadeChrome(1);
    }
    if (_wastedGroup) {
        _groupFade.Kill();
        _wastedGroup->SetAlpha(0);
    }
    if (_wastedText) {
        _labelFade.Kill();
        _labelScale.Kill();
        _wastedText->SetAlpha(0);
        // A drop killed halfway would leave the label enlarged.
        _wastedText->GetNode().SetLocalScale(Vector3(1));
    }
}

} // namespace Vostrelin
