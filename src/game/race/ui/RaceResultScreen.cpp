/*
 * Fills, centres and animates the results of a race: the place title, the podium steps, the rows
 * below and the two buttons. The show calls write each slot's final text first, because the dollar
 * icon and the time line are positioned from the measured letters, and then hand the slot the
 * functions that rebuild that text while it counts. The entrance reads which slots are active,
 * asks PlanReveal for the start times, joins each slot's own Reveal into one sequence and scales
 * its speed to a fixed length. Content therefore has to be set before the entrance is built.
 * Resting positions and scales are recorded before the animation first moves them, so an entrance
 * can be played again.
 */
#include "game/race/ui/RaceResultScreen.h"

#include "engine/animation/UiTweens.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Haptics.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/Layout.h"
#include "game/common/text/MeasurementUnits.h"
#include "game/race/RaceResultPage.h"
#include "game/race/match/Standing.h"
#include "game/race/ui/MultiplayerPopupView.h"
#include "game/ui/widgets/VertexGradient.h"

#include <cmath>

namespace Vostrelin {

REGISTER_COMPONENT(RaceResultSlotView);
REGISTER_COMPONENT(RaceResultScreen);

namespace {

// The three colour tables are indexed by place minus one, so they need PodiumPlaces entries;
// SetPlace picks from them.
constexpr std::array<Color, 3> TitleTop = {Color{0.988f, 0.924f, 0.301f, 1}, Color{0.947f, 0.962f, 0.974f, 1},
                                           Color{0.971f, 0.734f, 0.482f, 1}};
constexpr std::array<Color, 3> TitleBottom = {Color{0.982f, 0.758f, 0.059f, 1}, Color{0.801f, 0.836f, 0.879f, 1},
                                              Color{0.986f, 0.593f, 0.312f, 1}};
constexpr std::array<Color, 3> TitleGlow = {Color{1, 0.72f, 0.2f, 1}, Color{0.82f, 0.9f, 1, 0.85f},
                                            Color{1, 0.55f, 0.25f, 1}};
constexpr Color PlainGlow{1, 1, 1, 0.5f};

constexpr float SlotRevealSeconds = 0.4f;
constexpr float PortraitDrop = 40;
constexpr float ButtonRise = 60;
// The exit button follows the play-again button by this much, in plan time before the reveal is
// sped up or slowed to fit.
constexpr float ExitAfterPlayAgain = 0.08f;
constexpr float TitleGrowSeconds = 0.45f;
constexpr float TitleTypeSeconds = 0.4f;
constexpr float DecorationTurn = 35;
constexpr float DecorationSwingPeriod = 0.4f;
// Space left between the dollar icon's right edge and the first digit, in the units of the layout.
constexpr float DollarGap = 8;

// Accepts a null node, so optional parts can be passed straight in, and touches the node only when
// its own flag really changes.
void SetActive(const Ref<Node>& node, bool active) {
    if (node && node->IsActiveSelf() != active) node->SetActive(active);
}

/// Left and right of the drawn letters of a laid-out text, in its rectangle's space.
std::optional<std::pair<float, float>> MeasureInk(const Text& text) {
    // Measures the letters themselves rather than the text's rectangle, which can be wider than
    // what is drawn.
    const TextLayout& layout = text.GetLayout();
    // A negative limit means that all characters show; otherwise the count is capped at the
    // characters the layout really holds, which keeps the loop inside the vector.
    const int visible = text.MaxVisibleCharacters() < 0
                            ? static_cast<int>(layout.characters.size())
                            : std::min<int>(text.MaxVisibleCharacters(), static_cast<int>(layout.characters.size()));
    float left = Infinity, right = -Infinity;
    for (int i = 0; i < visible; ++i) {
        const PlacedCharacter& character = layout.characters[i];
        // A character without width draws nothing, so it must not widen the span.
        if (character.max.x <= character.min.x) continue;
        left = std::min(left, character.min.x);
        right = std::max(right, character.max.x);
    }
    // The starting bounds are still crossed only if no character counted, as with an empty text;
    // callers then leave the position as it is.
    if (left > right) return std::nullopt;
    return std::pair{left, right};
}

} // namespace

// ---- Slot -----------------------------------------------------------------------------------------------------------

void RaceResultSlotView::Describe(Fields& f) {
    // Parts bound with Optional may be missing from a slot's layout, and the methods test them
    // before use. The nickname and the value are dereferenced directly, so both a step and a row
    // need them.
    f.Optional("_avatar", _avatar);
    f("_nickname", _nickname);
    f.Optional("_place", _place);
    f.Optional("_plate", _plate);
    f("_value", _value);
    f.Optional("_dollarIcon", _dollarIcon);
    f.Optional("_youBadge", _youBadge);
    f.Optional("_time", _time);
    f.Optional("_timeIcon", _timeIcon);
    f.Optional("_portrait", _portrait);
    f("_popIns", _popIns);
}

void RaceResultSlotView::SetPlace(int place) {
    if (_place) _place->SetText(std::to_string(place));
}

const std::string& RaceResultSlotView::RestPlateStyle() {
    static const std::string none;
    if (!_plate) return none;
    if (!_plateStyle) _plateStyle = _plate->Style();
    return *_plateStyle;
}

void RaceResultSlotView::SetPlateStyle(const std::string& style) {
    if (!_plate) return;
    // Records the original style before it is overwritten. SetSlotPlace borrows styles from other
    // slots, so a restyled second step must still be able to give its own colours to a slot that
    // reads place 2.
    RestPlateStyle();
    _plate->SetStyle(style);
}

// Expects the final value, not the start of a count, because the icon is placed by the width of
// the text set here.
void RaceResultSlotView::Bind(const Sprite& avatar, std::string_view nickname, std::optional<std::string> value) {
    if (_avatar) {
        _avatar->SetSprite(avatar);
        _avatar->SetEnabled(static_cast<bool>(avatar));
    }
    _nickname->SetText(MultiplayerPopupView::Literal(nickname));
    const bool hasValue = value && !value->empty();
    _value->SetText(hasValue ? *value : std::string());
    // A row stops here: its value node is never switched off, even when the text is empty. On a
    // podium step the icon and the number appear and vanish together.
    if (!_dollarIcon) return;
    SetActive(_dollarIcon, hasValue);
    SetActive(Ref<Node>(_value->GetNode()), hasValue);
    if (hasValue) FitValue();
}

void RaceResultSlotView::FitValue() {
    // The dollar icon sits against the number's ink, whatever its width.
    _value->SetMargin({});
    // Both nodes must share a parent, since the icon's position is computed in the value's own
    // coordinates; otherwise the icon stays where the layout put it.
    const auto ink = MeasureInk(*_value);
    if (!ink || !_dollarIcon || _dollarIcon->Parent() != _value->GetNode().Parent()) return;
    const UiRect& value = _value->GetRect();
    UiRect& icon = UiRect::Of(*_dollarIcon);
    // The ink is measured from the value's pivot.
    const float left = value.AnchoredPosition().x + ink->first;
    // Half the icon's width is taken off because its position is that of its centre. With the
    // value at 20, ink starting at -30 and an icon 40 wide, the left edge is -10 and the icon goes
    // to -38, so it ends at -18, 8 short of the number.
    icon.SetAnchoredPosition({left - icon.Width() / 2 - DollarGap, icon.AnchoredPosition().y});
}

void RaceResultSlotView::SetTime(std::optional<std::string> text, bool isTime, bool raised) {
    if (!_time) return;
    const bool shown = text && !text->empty();
    SetActive(Ref<Node>(_time->GetNode()), shown);
    SetActive(_timeIcon, isTime);
    if (!shown) return;
    _time->SetText(*text);
    PlaceTime(isTime, raised);
}

// Centres the visible time line, including its clock icon when there is one, on the anchor. The
// text must already be set and its node active.
void RaceResultSlotView::PlaceTime(bool isTime, bool raised) {
    UiRect& rect = _time->GetRect();
    // Kept from the first call, because a raised time overwrites the height and a later unraised
    // one has to find its way back.
    if (!_timeY) _timeY = rect.AnchoredPosition().y;
    const auto ink = MeasureInk(*_time);
    if (!ink) return;
    float left = ink->first;
    // The icon widens the span only if it is a child of the text, as only then is its position in
    // the same space as the ink.
    if (isTime && _timeIcon && _timeIcon->Parent().Get() == &_time->GetNode()) {
        const UiRect& icon = UiRect::Of(*_timeIcon);
        // The point the icon is anchored to, in the text's local space; the next line adds its
        // offset and takes off the part of its width left of the pivot.
        const float anchor = rect.LocalRect().x + icon.AnchorMin().x * rect.Width();
        left = std::min(left, anchor + icon.AnchoredPosition().x - icon.Width() * icon.Pivot().x);
    }
    float y = *_timeY;
    // A raised time takes the height of the dollar icon's parent, the line where the prize would
    // stand.
    if (raised && _dollarIcon && _dollarIcon->Parent()) y = UiRect::Of(*_dollarIcon->Parent()).AnchoredPosition().y;
    // Shifting by minus the middle of the span puts that middle on the anchor. Ink from -40 to 50
    // with an icon reaching out to -70 has its middle at -10, so x becomes 10 and the whole runs
    // from -60 to 60.
    rect.SetAnchoredPosition({-(left + ink->second) / 2, y});
}

// Only stores the functions; Reveal plays them. Either may be empty, and then the text set by Bind
// or SetTime simply stays.
void RaceResultSlotView::CountUp(ValueAt valueAt, ValueAt timeAt) {
    _valueAt = std::move(valueAt);
    _timeAt = std::move(timeAt);
}

void RaceResultSlotView::SetCups(int count) {
    for (size_t i = 0; i < _popIns.size(); ++i)
        SetActive(_popIns[i], static_cast<int>(i) < count);
    // On a podium step the cups' common parent goes too when there are none, so that no empty
    // holder remains. A row keeps its parent active.
    if (!IsRow() && !_popIns.empty() && _popIns.front()) SetActive(_popIns.front()->Parent(), count > 0);
}

void RaceResultSlotView::SetLeft(bool left) {
    if (_avatar) _avatar->SetGreyscale(left ? 1.0f : 0.0f);
}

void RaceResultSlotView::SetYou(bool you) {
    SetActive(_youBadge, you);
}

// Grows a part from nothing to its resting scale. The scale is zeroed at once, while the sequence
// is being built, so the part stays unseen until its turn comes.
void RaceResultSlotView::Pop(TweenSequence& sequence, const Ref<Node>& part, float at, float seconds, float overshoot) {
    if (!part) return;
    Node& node = *part;
    // try_emplace stores the scale on the first call only. Reading the node again on a later
    // reveal could pick up zero or a half-grown size as its rest.
    const Vector3 rest = _scales.try_emplace(&node, node.LocalScale()).first->second;
    node.SetLocalScale(VectorZero);
    sequence.Insert(at, Tweens::Scale(node, rest, seconds).SetEase(Ease::OutBack, overshoot));
}

void RaceResultSlotView::Count(TweenSequence& sequence, const Ref<Text>& text, const ValueAt& valueAt, float at) {
    if (!valueAt || !text) return;
    Text& label = *text;
    // Puts the starting text in place before the tween begins, so the final number doesn't show
    // first. The dollar icon keeps the position fitted to the final number.
    label.SetText(valueAt(0).value_or(""));
    // The callback holds its own copy of the function but only a reference to the label, hence the
    // link that ties the tween's life to the label.
    sequence.Insert(at, Tweens::Value(0.0f, 1.0f, CountSeconds,
                                      [&label, valueAt](float share) { label.SetText(valueAt(share).value_or("")); })
                            .SetEase(Ease::OutCubic)
                            .SetLink(label));
}

TweenSequence RaceResultSlotView::Reveal() {
    TweenSequence sequence = Tweens::Sequence();
    Node& self = GetNode();
    if (IsRow()) {
        UiRect& rect = UiRect::Of(self);
        // Taken once, after the caller has flushed the layout, so repeated reveals slide to the
        // same spot instead of drifting left by RowSlide each time.
        if (!_rowPosition) _rowPosition = rect.AnchoredPosition();
        CanvasGroup& group = self.GetOrAdd<CanvasGroup>();
        group.SetAlpha(0);
        rect.SetAnchoredPosition(*_rowPosition - Vector2(RowSlide, 0));
        sequence.Insert(0, Tweens::Fade(group, 1, 0.2f));
        sequence.Insert(0, Tweens::AnchoredMove(rect, *_rowPosition, 0.4f).SetEase(Ease::OutBack, 1.4f));
    }
    Pop(sequence, _portrait, 0, SlotRevealSeconds, 1.8f);
    if (_portrait) {
        UiRect& portrait = UiRect::Of(*_portrait);
        if (!_portraitY) _portraitY = portrait.AnchoredPosition().y;
        // Starts above its rest and bounces down onto it, while the pop above grows it over the
        // same time.
        portrait.SetAnchoredPosition({portrait.AnchoredPosition().x, *_portraitY + PortraitDrop});
        sequence.Insert(0, Tweens::AnchoredMoveY(portrait, *_portraitY, SlotRevealSeconds).SetEase(Ease::OutBounce));
    }
    Pop(sequence, Ref<Node>(_nickname->GetNode()), 0.08f, 0.3f, 2);
    int cup = 0;
    for (const Ref<Node>& part : _popIns) {
        // Hidden cups are skipped before the counter moves, so the stagger has no gaps: the first
        // shown cup starts at 0.12, the second at 0.19.
        if (!part || !part->IsActiveSelf()) continue;
        const float at = 0.12f + static_cast<float>(cup++) * PopInStagger;
        Pop(sequence, part, at, 0.35f, 2.2f);
        part->SetLocalRotation(Euler(0, 0, -25));
        sequence.Insert(at, Tweens::LocalRotate(*part, Quaternion{1, 0, 0, 0}, 0.35f).SetEase(Ease::OutBack, 2));
    }
    // Bind hides the icon of a slot without a prize, which also keeps the coin sound from playing
    // for it.
    if (_dollarIcon && _dollarIcon->IsActiveSelf()) {
        Pop(sequence, _dollarIcon, 0.2f, 0.3f, 2);
        sequence.Insert(0.45f, Tweens::PunchRotation(*_dollarIcon, {0, 0, 14}, 0.45f, 7, 1));
        sequence.InsertCallback(0.2f, [] { Audio::Play("CoinDropSound"); });
    }
    if (_value->GetNode().IsActiveSelf() && !_value->GetText().empty()) {
        Pop(sequence, Ref<Node>(_value->GetNode()), 0.2f, 0.3f, 1.6f);
        Count(sequence, _value, _valueAt, 0.2f);
    }
    if (_time && _time->GetNode().IsActiveSelf()) {
        Pop(sequence, Ref<Node>(_time->GetNode()), 0.3f, 0.3f, 1.6f);
        Count(sequence, _time, _timeAt, 0.3f);
    }
    if (_youBadge && _youBadge->IsActiveSelf()) Pop(sequence, _youBadge, 0.55f, 0.35f, 2.5f);
    return sequence;
}

// ---- Screen ---------------------------------------------------------------------------------------------------------

void RaceResultScreen::Describe(Fields& f) {
    ScreenView::Describe(f);
    f("_placeText", _placeText);
    f("_titleFx", _titleFx);
    f("_slots", _slots);
    f("_playAgainButton", _playAgainButton);
    f.Optional("_ticketBadge", _ticketBadge);
    f.Optional("_ticketText", _ticketText);
    f.Optional("_playAgainLabel", _playAgainLabel);
    f("_exitButton", _exitButton);
    f("_winnerFx", _winnerFx);
    f.Optional("_podium", _podium);
}

void RaceResultScreen::OnCreate() {
    ScreenView::OnCreate();
    // Invisible until its entrance.
    if (_animationGate) _animationGate->SetAlpha(0);
    // The layout's own right edge leaves room for the ticket badge. It is saved here because
    // SetTickets moves the edge and needs the original to restore it.
    if (_playAgainLabel) _playAgainLabelOffsetMax = _playAgainLabel->OffsetMax();
    _playAgainButton->clicked.Subscribe(this, [this] { PlayAgainClicked.Raise(); });
    _exitButton->clicked.Subscribe(this, [this] { ExitClicked.Raise(); });
}

void RaceResultScreen::Construct() {
    _state->Fill(*this);
}

std::string RaceResultScreen::Ordinal(int place) {
    const char* suffix = place == 1 ? "st" : place == 2 ? "nd" : place == 3 ? "rd" : "th";
    return fmt::format("{}{}", place, suffix);
}

std::string RaceResultScreen::ResultText(std::optional<float> finishSeconds, float metres) {
    if (finishSeconds) return MultiplayerStandings::FormatRaceTime(*finishSeconds);
    return MeasurementUnits::FormatDistance(metres);
}

RaceResultSlotView& RaceResultScreen::Slot(int place) const {
    // Places count from 1. at() throws for a place outside the slots; 0 wraps to a huge index and
    // is caught the same way.
    return *_slots.at(static_cast<size_t>(place - 1));
}

void RaceResultScreen::SetPlace(int place) {
    _placeText->SetText(Ordinal(place) + " place!");
    _placeText->SetColor(Color::White);
    const bool medal = place >= 1 && place <= PodiumPlaces;
    // Clamped so that the index is valid for any place. Place 7 gives index 2, but medal is false
    // then, so the white colours are used.
    const auto index = static_cast<size_t>(std::clamp(place, 1, PodiumPlaces) - 1);
    _placeText->GetNode().GetOrAdd<VertexGradient>().Set(medal ? TitleTop[index] : Color::White,
                                                         medal ? TitleBottom[index] : Color::White);
    for (const Ref<ParticleSystem>& effect : _titleFx) {
        if (!effect) continue;
        effect->settings.color = medal ? TitleGlow[index] : PlainGlow;
        // Particles already in the air keep their old colour, so they are cleared before the
        // effect plays in the new one.
        effect->Clear();
        effect->Play();
    }
}

void RaceResultScreen::ShowSlot(int place, const Sprite& avatar, std::string_view nickname,
                                RaceResultSlotView::ValueAt valueAt, RaceResultSlotView::ValueAt timeAt, bool isTime,
                                bool raised) {
    RaceResultSlotView& slot = Slot(place);
    // Activated before anything is measured, and before CentrePodium counts the active slots.
    slot.GetNode().SetActive(true);
    // A share of 1 asks for the finished text, which the fitting in Bind and SetTime depends on;
    // CountUp takes the functions over only afterwards.
    slot.Bind(avatar, nickname, valueAt ? valueAt(1) : std::nullopt);
    slot.SetTime(timeAt ? timeAt(1) : std::nullopt, isTime, raised);
    slot.CountUp(std::move(valueAt), std::move(timeAt));
    if (place <= PodiumPlaces) CentrePodium();
}

void RaceResultScreen::CentrePodium() {
    const int count = std::min(PodiumPlaces, SlotCount());
    float sum = 0;
    int shown = 0;
    for (int k = 1; k <= count; ++k) {
        Node& node = Slot(k).GetNode();
        // Recorded for hidden slots as well, before the skip, because the second loop looks up
        // each of them. Working from these stored positions keeps repeated calls from adding one
        // shift to another.
        const float restX = _podiumRestX.try_emplace(&node, UiRect::Of(node).AnchoredPosition().x).first->second;
        if (!node.IsActiveSelf()) continue;
        sum += restX;
        ++shown;
    }
    // Moves the average of the shown slots to 0. With rests at -200, 0 and 200 and the last one
    // hidden, the average is -100, the shift 100, and the two stand at -100 and 100. With none
    // shown nothing shifts.
    const float shift = shown > 0 ? -sum / static_cast<float>(shown) : 0.0f;
    for (int k = 1; k <= count; ++k) {
        Node& node = Slot(k).GetNode();
        UiRect& rect = UiRect::Of(node);
        rect.SetAnchoredPosition({_podiumRestX.at(&node) + shift, rect.AnchoredPosition().y});
    }
}

namespace {

/// A racer's result stands as the race board showed it from the first frame: a time or a distance counting up to it
/// would read, a moment later, as another result. Only the prizes count up.
RaceResultSlotView::ValueAt ResultAt(std::optional<float> finishSeconds, float metres) {
    return [shown = RaceResultScreen::ResultText(finishSeconds, metres)](float) -> std::optional<std::string> {
        return shown;
    };
}

} // namespace

void RaceResultScreen::ShowPodium(int place, const Sprite& avatar, std::string_view nickname, int dollars,
                                  std::optional<float> finishSeconds, float metres) {
    RaceResultSlotView::ValueAt valueAt;
    // Without a prize the function stays empty, and Bind then hides both the number and the dollar
    // icon.
    if (dollars >= 1)
        valueAt = [dollars](float share) -> std::optional<std::string> {
            // Whole dollars at each step of the count: 25 at half share is 12.5, which rounds to
            // the even 12. A share of 1 gives the exact prize.
            return fmt::format("{}", static_cast<long long>(RoundHalfEven(static_cast<double>(dollars) * share)));
        };
    ShowSlot(place, avatar, nickname, std::move(valueAt), ResultAt(finishSeconds, metres), finishSeconds.has_value(),
             false);
}

void RaceResultScreen::ShowPodiumTime(int place, const Sprite& avatar, std::string_view nickname,
                                      std::optional<float> finishSeconds, float metres) {
    // With no prize to show, the time is raised into the prize's line.
    ShowSlot(place, avatar, nickname, {}, ResultAt(finishSeconds, metres), finishSeconds.has_value(), true);
}

void RaceResultScreen::ShowRow(int place, const Sprite& avatar, std::string_view nickname,
                               std::optional<float> finishSeconds, float metres) {
    // A row shows its result in the value text, where a step has its dollars, and so passes no
    // time.
    ShowSlot(place, avatar, nickname, ResultAt(finishSeconds, metres), {}, true, false);
}

void RaceResultScreen::SetTrophies(int place, int trophies) {
    Slot(place).SetCups(trophies);
}

void RaceResultScreen::SetSlotPlace(int slot, int place) {
    Slot(slot).SetPlace(place);
    // Each place's colours are those of the slot that stands for it, so a shared first place is gold on both steps.
    if (place >= 1 && place <= SlotCount()) Slot(slot).SetPlateStyle(Slot(place).RestPlateStyle());
}

void RaceResultScreen::SetLeft(int place, bool left) {
    Slot(place).SetLeft(left);
}

void RaceResultScreen::HideSlot(int place) {
    Slot(place).GetNode().SetActive(false);
    if (place <= PodiumPlaces) CentrePodium();
}

void RaceResultScreen::SetYou(int place) {
    // Kept for BuildReveal, which times the title by it. Place 0 matches no slot and clears the
    // badge from each.
    _youPlace = place;
    for (int k = 1; k <= SlotCount(); ++k)
        Slot(k).SetYou(k == place);
}

void RaceResultScreen::SetTickets(std::optional<std::string> text) {
    const bool shown = text && !text->empty();
    SetActive(_ticketBadge, shown);
    if (shown && _ticketText) _ticketText->SetText(*text);
    if (_playAgainLabel)
        _playAgainLabel->SetOffsetMax(shown ? _playAgainLabelOffsetMax
                                            : Vector2(-_playAgainLabel->OffsetMin().x, _playAgainLabelOffsetMax.y));
}

// Walks from the last place to the first, adding up start times. For places 1 to 5 and a player in
// second: 5 starts at 0.25, 4 at 0.45, 3 at 0.9, 2 at 1.45 and 1 at 2.15; the title comes at 1.75,
// play again at 2.85 and exit at 2.93.
RaceResultScreen::RevealPlan RaceResultScreen::PlanReveal(std::vector<int> places, int youPlace) {
    RevealPlan plan;
    std::ranges::sort(places, std::greater<>());
    float t = FirstSlotAt;
    bool titled = false;
    // With no slots the title opens the reveal at 0.25 and the buttons follow at 0.7 and 0.78.
    if (places.empty()) {
        plan.Title = FirstSlotAt;
        t = 0.55f;
        titled = true;
    }
    for (const int place : places) {
        // The extra pause sets the podium apart from the rows and holds back the winner; second
        // place follows third without one.
        const float start = place == 1 ? t + WinnerPause : place == 3 ? t + PodiumPause : t;
        plan.Slots.emplace_back(place, start);
        if (place == youPlace) {
            plan.Title = start + TitleAfterSlot;
            titled = true;
        }
        t = start + (place <= PodiumPlaces ? PodiumStagger : RowStagger);
    }
    // The player's place is not among those shown, so the title waits until the slots are through
    // and pushes the buttons back by TitleAfterSlot.
    if (!titled) {
        plan.Title = t;
        t += TitleAfterSlot;
    }
    t += ButtonsDelay;
    plan.PlayAgain = t;
    plan.Exit = t + ExitAfterPlayAgain;
    return plan;
}

void RaceResultScreen::InsertTitleReveal(TweenSequence& sequence, float at) {
    Node& text = _placeText->GetNode();
    const Ref<Node> holder = text.Parent();
    if (holder) {
        // The title's parent is what grows, so the ornaments beside the text grow with it.
        const Vector3 rest = _restScales.try_emplace(holder.Get(), holder->LocalScale()).first->second;
        holder->SetLocalScale(VectorZero);
        sequence.Insert(at, Tweens::Scale(*holder, rest, TitleGrowSeconds).SetEase(Ease::OutBack, 2));
        for (const Ref<Node>& decoration : holder->Children()) {
            if (decoration.Get() == &text) continue;
            const Quaternion rest =
                _restRotations.try_emplace(decoration.Get(), decoration->LocalRotation()).first->second;
            // Ornaments right and left of the centre start turned in opposite directions, then
            // swing back to their recorded rotation.
            const float turn = decoration->LocalPosition().x > 0 ? -DecorationTurn : DecorationTurn;
            decoration->SetLocalRotation(rest * Euler(0, 0, turn));
            sequence.Insert(
                at + 0.1f,
                Tweens::LocalRotate(*decoration, rest, 0.7f).SetEase(Ease::OutElastic, DecorationSwingPeriod));
        }
    }
    Text& label = *_placeText;
    const int length = label.CharacterCount();
    label.SetMaxVisibleCharacters(0);
    sequence.Insert(at, Tweens::Value(0.0f, static_cast<float>(length), TitleTypeSeconds, [&label](float shown) {
                            // Rounding up shows a letter as soon as its share begins: 4.2 shows
                            // five.
                            label.SetMaxVisibleCharacters(static_cast<int>(std::ceil(shown)));
                        }).OnComplete([&label] {
                              // Lifts the limit after typing, so a longer text set later is not
                              // cut at the old length.
                              label.SetMaxVisibleCharacters(99999);
                          }).SetLink(label));
    sequence.InsertCallback(at, [this] { RestartFx(_titleFx); });
}

void RaceResultScreen::InsertRiseIn(TweenSequence& sequence, const Ref<Button>& button, float at) {
    if (!button) return;
    Node& node = button->GetNode();
    UiRect& rect = UiRect::Of(node);
    // Recorded on the first reveal; the line below moves the button down, and a second reveal must
    // not take that for its rest.
    const Vector2 rest = _restPositions.try_emplace(&node, rect.AnchoredPosition()).first->second;
    CanvasGroup& group = node.GetOrAdd<CanvasGroup>();
    group.SetAlpha(0);
    rect.SetAnchoredPosition(rest - Vector2(0, ButtonRise));
    sequence.Insert(at, Tweens::Fade(group, 1, 0.25f));
    sequence.Insert(at, Tweens::AnchoredMove(rect, rest, 0.35f).SetEase(Ease::OutBack, 1.5f));
}

void RaceResultScreen::RestartFx(const std::vector<Ref<ParticleSystem>>& effects) {
    for (const Ref<ParticleSystem>& effect : effects)
        if (effect) {
            effect->Stop();
            effect->Play();
        }
}

void RaceResultScreen::CrownWinner() {
    Haptics::Play(HapticPreset::MediumImpact);
    for (const Ref<ParticleSystem>& effect : _winnerFx)
        if (effect) effect->Play();
    // Runs on its own rather than inside the reveal, so the reveal's speed doesn't change its
    // length.
    if (_podium) Tweens::PunchScale(*_podium, Vector3(0.04f), 0.4f, 8, 1).SetUnscaled().SetLink(*this);
}

TweenSequence RaceResultScreen::BuildReveal() {
    // Rows and buttons rest where the layout puts them.
    Layout::Flush();
    // Effects left from an earlier entrance are stopped here, since CrownWinner starts them when
    // the first place appears.
    for (const Ref<ParticleSystem>& effect : _winnerFx)
        if (effect) effect->Stop();
    std::vector<int> places;
    for (int k = 1; k <= SlotCount(); ++k)
        if (Slot(k).GetNode().IsActiveSelf()) places.push_back(k);
    const RevealPlan plan = PlanReveal(places, _youPlace);

    TweenSequence sequence = Tweens::Sequence();
    for (const auto& [place, start] : plan.Slots) {
        // Reveal sets the slot's starting pose right away, although its tweens wait for their
        // start time, so late slots are already hidden when the screen fades in.
        sequence.Insert(start, Slot(place).Reveal());
        if (place == 1)
            sequence.InsertCallback(start, [this] { CrownWinner(); });
        else
            sequence.InsertCallback(start, [] { Haptics::Play(HapticPreset::LightImpact); });
    }
    InsertTitleReveal(sequence, plan.Title);
    InsertRiseIn(sequence, _playAgainButton, plan.PlayAgain);
    InsertRiseIn(sequence, _exitButton, plan.Exit);
    // Unscaled time keeps the entrance running at its own speed whatever the game's time scale.
    return sequence.SetUnscaled().SetLink(*this);
}

Task<> RaceResultScreen::PlayEnterAsync(CancellationToken ct) {
    if (_animationGate) _animationGate->SetAlpha(0);
    // Built while the screen is still transparent, because building snaps the parts to their
    // starting poses.
    const TweenSequence reveal = BuildReveal();
    reveal.Pause();
    const float revealSeconds = EnterSeconds - FadeInSeconds;
    // Fits a reveal of any length into what remains after the fade, 2.5 - 0.45 = 2.05 seconds. One
    // of 3.28 seconds plays at 1.6 times its speed.
    if (reveal.Duration() > 0) reveal.SetTimeScale(reveal.Duration() / revealSeconds);
    if (_animationGate)
        co_await Tweens::Fade(*_animationGate, 1, FadeInSeconds).SetEase(Ease::OutSine).SetUnscaled().Await(ct);
    reveal.Play();
    co_await reveal.Await(ct);
}

Task<> RaceResultScreen::PlayExitAsync(CancellationToken ct) {
    // Only the screen's own alpha changes on the way out; the slots and buttons keep their poses.
    if (!_animationGate) co_return;
    co_await Tweens::Fade(*_animationGate, 0, FadeSeconds).SetUnscaled().Await(ct);
}

} // namespace Vostrelin
