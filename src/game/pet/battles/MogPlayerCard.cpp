/*
 * Resets, reveals and judges one battle card through tweens on its UI parts. Setup puts the card
 * into its start state and clones the score rows, so it has to run before RevealAsync for the rows
 * to be complete. RevealAsync then fills the rows one after another and counts the total up, while
 * ShowJudge and ShowVerdict play their own effects on the bubble and the marks. Several parts have
 * their tweens killed before a start value is set, since a running tween would go on writing over
 * it.
 */
#include "game/pet/battles/MogPlayerCard.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace Vostrelin {

REGISTER_COMPONENT(MogScoreRow);
REGISTER_COMPONENT(MogPlayerCard);

void MogScoreRow::Describe(Fields& f) {
    f("_label", _label);
    f("_fill", _fill);
    f("_value", _value);
}

void MogScoreRow::Clear(std::string_view category) {
    _label->SetText(std::string(category));
    Tweens::Kill(*_fill);
    _fill->SetFillAmount(0);
    _value->SetText({});
}

// The value is on a scale of ten: 7.25 is written as "7.25" and fills the bar to 0.725. The texts
// change at once, only the bar takes `duration`.
Tween MogScoreRow::Fill(std::string_view category, std::string_view detail, float value, float duration) {
    _label->SetText(std::string(category) + " <size=75%><alpha=#AA>" + std::string(detail) + "</size>");
    _value->SetText(Format("{0:0.00}", value));
    Tweens::Kill(*_fill);
    return Tweens::Fill(*_fill, value / 10, duration).SetEase(Ease::OutCubic);
}

void MogPlayerCard::Describe(Fields& f) {
    f("_view", _view);
    f("_avatar", _avatar);
    f("_nickname", _nickname);
    f("_scorePanel", _scorePanel);
    f("_totalText", _totalText);
    f("_rankText", _rankText);
    f("_rows", _rows);
    f("_judgeBubble", _judgeBubble);
    f("_judgeText", _judgeText);
    f("_moggedStamp", _moggedStamp);
    f("_winnerBadge", _winnerBadge);
    f.Optional("_moggedViewTint", _moggedViewTint);
}

std::string MogPlayerCard::TotalText(float total) {
    return Format("{0:0.00}", total);
}

// The layout size times the canvas scale gives pixels: 300 by 200 units at a scale of 1.5 are 450
// by 300. Without a canvas above the card the scale counts as 1.
std::pair<int, int> MogPlayerCard::ViewPixelSize() const {
    const UiRect& rect = UiRect::Of(_view->GetNode());
    const Canvas* canvas = GetNode().GetInParent<Canvas>();
    const float scale = canvas ? canvas->ScaleFactor() : 1;
    const auto width = static_cast<int>(std::nearbyint(rect.Width() * scale));
    const auto height = static_cast<int>(std::nearbyint(rect.Height() * scale));
    // A rect without a usable size falls back to the screen's width and half its height, the
    // height being at least 1.
    if (width < 1 || height < 1) return {Screen::Width(), std::max(1, Screen::Height() / 2)};
    return {width, height};
}

void MogPlayerCard::Setup(std::string_view nickname, Sprite avatar, std::shared_ptr<Texture> view) {
    _nickname->SetText(std::string(nickname));
    _avatar->GetNode().SetActive(static_cast<bool>(avatar));
    if (avatar) _avatar->SetSprite(avatar);
    // The tint of a lost verdict may still be running here and would darken the colour that is
    // restored below.
    Tweens::Kill(*_view);
    _view->SetTexture(std::move(view));
    _view->SetColor(_viewColor);
    // The first row is the pattern of the others: copies beside it until each category has one.
    while (!_rows.empty() && _rows.front() && _rows.size() < MogScore::CategoryNames.size()) {
        // `first` refers to the node and not to the vector's element, so it stays valid when
        // push_back moves the elements. The copies stay in `_rows`, so a later Setup adds none.
        Node& first = _rows.front()->GetNode();
        _rows.push_back(Ref(Clone(first, first.Parent())->Require<MogScoreRow>()));
    }
    for (size_t i = 0; i < _rows.size() && i < MogScore::CategoryNames.size(); ++i)
        _rows[i]->Clear(MogScore::CategoryNames[i]);
    Tweens::Kill(*_scorePanel);
    _scorePanel->SetAlpha(0);
    _totalText->SetText(TotalText(0));
    _rankText->SetText({});
    _moggedStamp->SetActive(false);
    _winnerBadge->SetActive(false);
    Tweens::Kill(*_judgeBubble);
    _judgeBubble->SetAlpha(0);
}

// The score and the callbacks are taken by value because they must outlive the caller's arguments
// across the awaits. Cancelling ends the reveal with an exception, so `onLanded` doesn't run then.
Task<> MogPlayerCard::RevealAsync(MogScore score, float rowSeconds, CancellationToken ct,
                                  std::function<void(float)> onTick, std::function<void()> onLanded) {
    if (_scorePanel->Alpha() < 1) co_await Tweens::Fade(*_scorePanel, 1, 0.25f).Await(ct);
    ct.ThrowIfCancelled();
    for (size_t i = 0; i < _rows.size() && i < MogScore::CategoryNames.size(); ++i) {
        // The row's tween isn't awaited. The delay below lasts as long, rounded to milliseconds,
        // so the next row starts about when this bar is full.
        _rows[i]->Fill(MogScore::CategoryNames[i], score.Details[i], score.Values[i], rowSeconds);
        if (onTick) onTick(0);
        co_await Delay(std::round(rowSeconds * 1000) / 1000, ct);
    }
    const float total = score.Total;
    std::string shown = TotalText(0);
    double lastTick = -1;
    co_await Tweens::Value(0.f, total, CountSeconds,
                           [this, total, &shown, &lastTick, &onTick](float value) {
                               const std::string text = TotalText(value);
                               // Steps that read the same at two decimals are skipped: 4.231 and
                               // then 4.234 both show "4.23", so the second sets no text and sends
                               // no tick.
                               if (text == shown) return;
                               shown = text;
                               _totalText->SetText(text);
                               const double now = Time::RealtimeSinceStartup();
                               // Ticks keep at least TickSeconds of real time between them, and
                               // the negative start value lets the first one through. At 2 of a
                               // total of 8 the share is 0.25; the test for zero avoids a division
                               // by it.
                               if (onTick && (lastTick < 0 || now - lastTick >= TickSeconds)) {
                                   lastTick = now;
                                   onTick(total > 0 ? value / total : 1);
                               }
                           })
        .SetLink(*this)
        .SetEase(Ease::OutCubic)
        .Await(ct);
    ct.ThrowIfCancelled();
    // Written once more from the total itself, so the final figure doesn't depend on the last step
    // of the tween.
    _totalText->SetText(TotalText(total));
    _rankText->SetText(score.Rank);
    // A punch stopped midway leaves the text at an odd size, so the scale goes back to 1 before
    // the new one starts.
    Tweens::Kill(_totalText->GetNode());
    _totalText->GetNode().SetLocalScale(Vector3(1));
    Tweens::PunchScale(_totalText->GetNode(), Vector3(0.25f), 0.35f, 6, 1);
    if (onLanded) onLanded();
}

void MogPlayerCard::ShowJudge(std::string_view comment) {
    _judgeText->SetText("<color=#FFC200>JUDGE:</color> " + std::string(comment));
    // The fade runs on the group and the scale on its node, so both are killed. A second comment
    // then starts its pop from the beginning.
    Tweens::Kill(*_judgeBubble);
    Tweens::Kill(_judgeBubble->GetNode());
    _judgeBubble->SetAlpha(0);
    Tweens::Fade(*_judgeBubble, 1, 0.2f);
    _judgeBubble->GetNode().SetLocalScale(Vector3(0.6f));
    Tweens::Scale(_judgeBubble->GetNode(), 1.f, 0.35f).SetEase(Ease::OutBack);
}

void MogPlayerCard::ShowVerdict(bool won) {
    Node& mark = won ? *_winnerBadge : *_moggedStamp;
    mark.SetActive(true);
    Tweens::Kill(mark);
    mark.SetLocalScale(Vector3(2.6f));
    // The mark shrinks from 2.6 to 1 in 0.28 seconds and then shakes for 0.3.
    Tweens::Sequence()
        .SetLink(mark)
        .Append(Tweens::Scale(mark, 1.f, 0.28f).SetEase(Ease::InQuad))
        .Append(Tweens::PunchScale(mark, Vector3(0.12f), 0.3f, 8, 1));
    // Only the loser's picture is darkened; Setup brings its colour back.
    if (!won) Tweens::Tint(*_view, _moggedViewTint, 0.4f);
}

} // namespace Vostrelin
