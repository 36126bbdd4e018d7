/*
 * Runs the popup's three screens, lobby, search and battle, as canvas groups of which Switch
 * leaves one visible and clickable. The rules are an overlay outside that switch, with their own
 * fade. Clicks leave as events, and the caller moves the view on through ShowLobby, SearchAsync
 * and ShowBattle. ShowBattle hides the HUD and the continue button, so ShowHud and ShowContinue
 * have to follow it. SearchAsync locks the close button and ShowLobby releases it, so a battle
 * that breaks off has to return through ShowLobby.
 */
#include "game/pet/battles/MogBattlePopupView.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/core/Format.h"
#include "engine/core/RandomGenerator.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "game/economy/rewards/RvButton.h"
#include "game/pet/battles/MogPlayerCard.h"

namespace Vostrelin {

REGISTER_COMPONENT(MogBattlePopupView);

void MogBattlePopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f("_lobby", _lobby);
    f("_startButton", _startButton);
    f.Optional("_rvStartButton", _rvStartButton);
    f.Optional("_freeAgainText", _freeAgainText);
    f.Optional("_battlesBadge", _battlesBadge);
    f.Optional("_battlesBadgeText", _battlesBadgeText);
    f("_statsValues", _statsValues);
    f("_dripText", _dripText);
    f("_rulesButton", _rulesButton);
    f("_rules", _rules);
    f("_rulesClose", _rulesClose);
    f("_search", _search);
    f("_searchAvatar", _searchAvatar);
    f("_searchNickname", _searchNickname);
    f("_searchStatus", _searchStatus);
    f.Optional("_searchingLabel", _searchingLabel);
    f.Optional("_foundLabel", _foundLabel);
    f("_battle", _battle);
    f("_top", _top);
    f("_bottom", _bottom);
    f("_versusText", _versusText);
    f.Optional("_countdownText", _countdownText);
    f("_continueButton", _continueButton);
    f.Optional("_hud", _hud);
    f.Optional("_toScreenBottom", _toScreenBottom);
}

void MogBattlePopupView::OnCreate() {
    PopupView::OnCreate();
    _startButton->clicked.Subscribe(this, [this] { StartClicked.Raise(); });
    _continueButton->clicked.Subscribe(this, [this] { ContinueClicked.Raise(); });
    _rulesButton->clicked.Subscribe(this, [this] {
        ShowRules(true, false);
        RulesOpened.Raise();
    });
    for (const Ref<Button>& close : _rulesClose)
        close->clicked.Subscribe(this, [this] { ShowRules(false, false); });
    // Hidden without a fade, so the rules do not flash over the popup as it first appears.
    ShowRules(false, true);
}

Task<> MogBattlePopupView::ShowAsync(CancellationToken ct) {
    _lobby->SetAlpha(0);
    co_await Tweens::Fade(*_lobby, 1, 0.25f).Await(ct);
}

// The group is matched by address, so `shown` has to be one of these three; another would leave
// them all hidden. Running fades are killed first, since one left over from ShowAsync would go on
// changing the alpha set here.
void MogBattlePopupView::Switch(CanvasGroup& shown) {
    ReachScreenBottom();
    for (CanvasGroup* group : {_lobby.Get(), _search.Get(), _battle.Get()}) {
        Tweens::Kill(*group);
        const bool on = group == &shown;
        group->SetAlpha(on ? 1 : 0);
        group->SetInteractable(on);
        group->SetBlocksRaycasts(on);
        group->GetNode().SetActive(on);
    }
}

void MogBattlePopupView::ShowLobby(const MogStats& stats, const MogScore& drip) {
    Switch(*_lobby);
    SetCloseInteractable(true);
    _startButton->SetInteractable(true);
    if (_countdownText) _countdownText->GetNode().SetActive(false);
    Tweens::Kill(_statsValues->GetNode());
    _statsValues->GetNode().SetLocalScale(Vector3(1));
    ShowStats(stats);
    _dripText->SetText(Format("LOOK SCORE\n<size=150%><color=#FFC200>{0:0.00}</color></size>\n<size=65%>{1}</size>",
                              drip.Total, drip.Rank));
}

void MogBattlePopupView::ShowStart(TimeSpan freeAgainIn, int battlesLeft, int battlesTotal, int battlesForRv) {
    // Without a video button the plain start stays on show even while the cooldown runs.
    const bool needsVideo = freeAgainIn > TimeSpan::Zero() && _rvStartButton;
    if (_battlesBadge) {
        // A count of -1 means unlimited battles and hides the badge. Otherwise it reads "2/5" for
        // what is left, or "+3" for what a video would add.
        _battlesBadge->SetActive(battlesLeft >= 0 || needsVideo);
        if (_battlesBadgeText)
            _battlesBadgeText->SetText(needsVideo ? "+" + std::to_string(std::max(battlesForRv, 1))
                                                  : std::to_string(battlesLeft) + "/" + std::to_string(battlesTotal));
    }
    _startButton->GetNode().SetActive(!needsVideo);
    if (_rvStartButton) {
        _rvStartButton->SetVisible(needsVideo);
        if (needsVideo) _rvStartButton->RefreshVisuals();
    }
    if (_freeAgainText) {
        _freeAgainText->GetNode().SetActive(needsVideo);
        if (needsVideo) {
            // Fractions of a second are dropped and the hours do not wrap at a day: 3725 seconds
            // read 01:02:05, 90000 read 25:00:00.
            const int64_t seconds = static_cast<int64_t>(freeAgainIn.TotalSeconds());
            _freeAgainText->SetText(
                Format("FREE AGAIN IN {0:00}:{1:00}:{2:00}", seconds / 3600, seconds / 60 % 60, seconds % 60));
        }
    }
}

void MogBattlePopupView::ShowRules(bool shown, bool instant) {
    if (shown) ReachScreenBottom();
    Tweens::Kill(*_rules);
    // Input changes at once while the alpha may still be fading, so closing rules no longer block
    // the buttons beneath them.
    _rules->SetInteractable(shown);
    _rules->SetBlocksRaycasts(shown);
    if (instant)
        _rules->SetAlpha(shown ? 1 : 0);
    else
        Tweens::Fade(*_rules, shown ? 1 : 0, 0.2f);
}

// Puts each value on its own line of one text, so an index in the array is also the line that
// PopLineAsync scales. A null colour leaves the value in the text's own.
void MogBattlePopupView::ShowStats(const MogStats& stats) {
    std::string text;
    for (size_t i = 0; i < stats.size(); ++i) {
        if (i > 0) text += '\n';
        const std::string value = std::to_string(stats[i]);
        text += StatColors[i] ? Format("<color={0}>{1}</color>", StatColors[i], value) : value;
    }
    _statsValues->SetText(std::move(text));
}

Task<> MogBattlePopupView::UpdateStatsAsync(MogStats from, MogStats to, float delay, std::function<void()> onLine,
                                            CancellationToken ct) {
    MogStats shown = from;
    ShowStats(shown);
    co_await Delay(std::round(delay * 1000) / 1000, ct);
    if (const Ref<Node> parent = _statsValues->GetNode().Parent())
        Tweens::PunchScale(*parent, Vector3(0.06f), 0.35f, 6, 1);
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == to[i]) continue;
        shown[i] = to[i];
        ShowStats(shown);
        if (onLine) onLine();
        co_await PopLineAsync(static_cast<int>(i), ct);
        ct.ThrowIfCancelled();
    }
}

Task<> MogBattlePopupView::PopLineAsync(int line, CancellationToken ct) {
    // Whatever ends the pop, the line is left at its own size.
    struct Settle {
        Ref<Text> text;
        // Runs when the coroutine ends normally, by an exception or by being destroyed, and uses
        // its own reference to the text rather than the view.
        ~Settle() {
            if (text) text->SetLineScale(-1, 1);
        }
    } settle{_statsValues};
    co_await Tweens::Value(1.9f, 1.f, 0.4f, [this, line](float scale) { ScaleLine(line, scale); })
        .SetEase(Ease::OutBack)
        .SetLink(*this)
        .Await(ct);
}

void MogBattlePopupView::ScaleLine(int line, float scale) {
    if (_statsValues) _statsValues->SetLineScale(line, scale);
}

// Shuffles random faces, ever more slowly, then settles on the opponent the caller has already
// chosen. The pause grows from 0.06 towards 0.3 seconds: in a search of 2.4 seconds it is 0.18 at
// the halfway point. The last pause may overrun `seconds` by a little, and zero seconds go
// straight to the opponent.
Task<> MogBattlePopupView::SearchAsync(std::vector<Sprite> avatars, std::vector<std::string> nicknames,
                                       Sprite opponentAvatar, std::string opponentNickname, float seconds,
                                       float holdSeconds, std::function<void()> onFace, std::function<void()> onFound,
                                       CancellationToken ct) {
    Switch(*_search);
    SetCloseInteractable(false);
    _searchStatus->SetText(_searchingLabel);
    // Decides the passing faces alone; the clock as seed varies them between searches.
    RandomGenerator random(static_cast<uint64_t>(Time::RealtimeSinceStartup() * 1e6));
    double elapsed = 0;
    while (elapsed < seconds) {
        if (!avatars.empty()) _searchAvatar->SetSprite(avatars[random.Index(avatars.size())]);
        if (!nicknames.empty()) _searchNickname->SetText(nicknames[random.Index(nicknames.size())]);
        if (onFace) onFace();
        const double progress = seconds > 0 ? std::clamp(elapsed / seconds, 0.0, 1.0) : 1.0;
        const double step = std::round((0.06 + 0.24 * progress) * 1000) / 1000;
        co_await Delay(step, ct);
        elapsed += step;
    }
    _searchAvatar->SetSprite(opponentAvatar);
    _searchNickname->SetText(opponentNickname);
    _searchStatus->SetText(_foundLabel);
    Tweens::PunchScale(_searchAvatar->GetNode(), Vector3(0.2f), 0.4f, 6, 1);
    if (onFound) onFound();
    co_await Delay(std::round(holdSeconds * 1000) / 1000, ct);
}

void MogBattlePopupView::ShowBattle() {
    Switch(*_battle);
    _versusText->SetText("VS");
    _continueButton->GetNode().SetActive(false);
    for (const Ref<CanvasGroup>& group : _hud) {
        // A HUD fade still running from an earlier battle would bring the group back into view.
        Tweens::Kill(*group);
        group->SetAlpha(0);
    }
}

void MogBattlePopupView::ShowHud(float seconds) {
    for (const Ref<CanvasGroup>& group : _hud) {
        Tweens::Kill(*group);
        Tweens::Fade(*group, 1, seconds);
    }
}

void MogBattlePopupView::SetVersusText(std::string text) {
    _versusText->SetText(std::move(text));
}

void MogBattlePopupView::ShowCountdown(std::string_view text) {
    if (!_countdownText) return;
    Node& node = _countdownText->GetNode();
    // The fade runs on the text and the growth on its node, so both are killed before the next
    // step or the hiding.
    Tweens::Kill(*_countdownText);
    Tweens::Kill(node);
    if (text.empty()) {
        node.SetActive(false);
        return;
    }
    node.SetActive(true);
    _countdownText->SetText(std::string(text));
    // The previous step may have faded to 0, so the alpha has to be restored. The text is gone
    // after 0.55 + 0.25 = 0.8 seconds, the controller's default length of a countdown step.
    _countdownText->SetAlpha(1);
    node.SetLocalScale(Vector3(2.2f));
    Tweens::Scale(node, 1.f, 0.35f).SetEase(Ease::OutBack);
    Tweens::Fade(*_countdownText, 0, 0.25f).SetDelay(0.55f);
}

void MogBattlePopupView::ShowContinue() {
    _continueButton->GetNode().SetActive(true);
}

void MogBattlePopupView::ReachScreenBottom() {
    const UiRect& view = UiRect::Of(GetNode());
    if (!view.GetCanvas()) return;
    // Corner 0 is the bottom left. The gap is how far the view ends above the canvas, held at zero
    // so that the edges are not raised.
    const float canvasBottom = view.RootCanvas()->GetRect().WorldCorners()[0].y;
    const float gap = std::max(0.0f, view.WorldCorners()[0].y - canvasBottom);
    for (const Ref<UiRect>& rect : _toScreenBottom) {
        if (!rect) continue;
        const float scale = rect->GetNode().WorldScale().y;
        // The gap is in world units and the offset in the rect's own, hence the division: a gap of
        // 68 at scale 0.5 gives -136. The offset is set, not added to, so repeated calls do not
        // pile up.
        rect->SetOffsetMin({rect->OffsetMin().x, scale > 0 ? -gap / scale : 0});
    }
}

} // namespace Vostrelin
