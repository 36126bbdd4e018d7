/*
 * Draws the search for a group: a ring of avatar slots that fills step by step, and a bar whose
 * text shows first the group's size and then the time left. Setup has to come before the search,
 * as it stores the opponents that RevealSlot draws from and resets the slots and the bar.
 * PlaySearchAsync then moves the ring while its caller feeds SetCountdown alongside. Widgets
 * missing from the template are skipped.
 */
#include "game/leagues/ui/WeeklyLeaguesMatchmakingPopupView.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "game/arena/ArenaLeagueSettings.h"
#include "game/leagues/ui/WeeklyLeagueViews.h"
#include "game/leagues/ui/WeeklyLeagueVisuals.h"
#include "game/leagues/ui/WeeklyLeaguesTweens.h"

#include <fmt/format.h>

namespace Vostrelin {

REGISTER_COMPONENT(WeeklyLeaguesMatchmakingPopupView);

void WeeklyLeaguesMatchmakingPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f.Optional("_leagueIcon", _leagueIcon);
    f.Optional("_playerAvatar", _playerAvatar);
    f.Optional("_leagueName", _leagueName);
    f.Optional("_progressText", _progressText);
    f.Optional("_slots", _slots);
    f.Optional("_progressFill", _progressFill);
    f.Optional("_cancelButton", _cancelButton);
    f.Optional("_searchSeconds", _searchSeconds);
    f.Optional("_backdrop", _backdrop);
    f.Optional("_shield", _shield);
    f.Optional("_ring", _ring);
    f.Optional("_center", _center);
    f.Optional("_bottomBlock", _bottomBlock);
}

void WeeklyLeaguesMatchmakingPopupView::OnCreate() {
    PopupView::OnCreate();
    if (_cancelButton) _cancelButton->clicked.Subscribe(this, [this] { CancelClicked.Raise(); });
}

Task<> WeeklyLeaguesMatchmakingPopupView::ShowAsync(CancellationToken ct) {
    TweenSequence sequence = WeeklyLeaguesTweens::Sequence(*this);
    if (_backdrop) sequence = sequence.Insert(0, WeeklyLeaguesTweens::FadeIn(*_backdrop, 0.3f));
    if (_shield)
        sequence = sequence.Insert(0.05f, WeeklyLeaguesTweens::SlideIn(UiRect::Of(*_shield), nullptr, {0, 260}, 0.55f));
    if (_ring) sequence = sequence.Insert(0.2f, WeeklyLeaguesTweens::PopIn(*_ring, 0.55f, 1.2f));
    if (_center) sequence = sequence.Insert(0.3f, WeeklyLeaguesTweens::PopIn(*_center, 0.5f, 2));
    // Slots pop in 0.06 s apart: slot 5 starts at 0.4 + 0.3 = 0.7 s.
    for (size_t i = 0; i < _slots.size(); ++i)
        if (_slots[i])
            sequence = sequence.Insert(0.4f + 0.06f * static_cast<float>(i),
                                       WeeklyLeaguesTweens::PopIn(_slots[i]->GetNode(), 0.35f, 1.7f));
    if (_bottomBlock)
        sequence =
            sequence.Insert(0.5f, WeeklyLeaguesTweens::SlideIn(UiRect::Of(*_bottomBlock), nullptr, {0, -200}, 0.5f));
    co_await sequence.Await(ct);
    // Starts once the entrance is over, since the pop-in works on the same node.
    if (_center) WeeklyLeaguesTweens::Breathe(*_center, 1.04f, 1.6f);
}

// Without a CanvasGroup on the popup's own node there is nothing to fade, and the hide ends at
// once.
Task<> WeeklyLeaguesMatchmakingPopupView::HideAsync(CancellationToken ct) {
    CanvasGroup* root = GetNode().Get<CanvasGroup>();
    if (!root) co_return;
    co_await WeeklyLeaguesTweens::FadeOut(*root, 0.25f).SetLink(*this).Await(ct);
}

void WeeklyLeaguesMatchmakingPopupView::Setup(int leagueIndex, const std::string& leagueName, const Sprite& player,
                                              const std::vector<Sprite>& opponents, int groupSize) {
    if (_leagueIcon)
        if (const Sprite shield = WeeklyLeagueIcons::Shared().Get(leagueIndex)) _leagueIcon->SetSprite(shield);
    if (_leagueName) _leagueName->SetText(leagueName + " League");
    if (_playerAvatar) {
        _playerAvatar->SetSprite(player);
        _playerAvatar->SetEnabled(static_cast<bool>(player));
    }
    _opponents = opponents;
    HideSlots();
    SetProgress(1, fmt::format("{0} / {0} players", groupSize));
}

void WeeklyLeaguesMatchmakingPopupView::SetCountdown(TimeSpan left, TimeSpan total) {
    // A total of zero gives an empty bar instead of a division by zero; 30 s left of 120 s fills a
    // quarter.
    const double seconds = total.TotalSeconds();
    SetProgress(seconds > 0 ? static_cast<float>(left.TotalSeconds() / seconds) : 0, ArenaTimeFormatter::Format(left));
}

void WeeklyLeaguesMatchmakingPopupView::SetProgress(float fill, std::string text) {
    if (_progressFill) {
        UiRect& rect = UiRect::Of(*_progressFill);
        // The bar's length is its right anchor, a share of the parent's width, so a fill outside 0
        // to 1 is clamped to stay within the parent.
        rect.SetAnchorMax({std::clamp(fill, 0.0f, 1.0f), rect.AnchorMax().y});
    }
    if (_progressText) _progressText->SetText(std::move(text));
}

void WeeklyLeaguesMatchmakingPopupView::HideSlots() {
    for (const Ref<WeeklyLeagueAvatarSlotView>& slot : _slots)
        if (slot) slot->SetUnknown();
}

void WeeklyLeaguesMatchmakingPopupView::RevealSlot(size_t index) {
    // An index past the ring or a missing slot is ignored. With 3 opponents slot 7 shows opponent
    // 7 % 3 = 1; with none an empty sprite is passed, which avoids a modulo by zero.
    if (index >= _slots.size() || !_slots[index]) return;
    _slots[index]->Reveal(_opponents.empty() ? Sprite() : _opponents[index % _opponents.size()]);
}

Task<> WeeklyLeaguesMatchmakingPopupView::PlaySearchAsync(std::function<bool()> searching, CancellationToken ct) {
    const size_t n = _slots.size();
    // One step more than there are slots: 3.6 s and 8 slots give 0.4 s a step, and the last slot
    // opens at 3.2 s. The extra one also keeps the divisor above zero when there are no slots.
    const double step = _searchSeconds / static_cast<double>(n + 1);
    // The first pass runs to its end whatever `searching` says, so a week that has stopped
    // recruiting still shows a full search.
    for (size_t i = 0; i < n; ++i) {
        co_await DelayRealtime(step, ct);
        RevealSlot(i);
    }
    if (searching()) co_await DelayRealtime(2 * step, ct);
    while (searching()) {
        HideSlots();
        for (size_t i = 0; i < n && searching(); ++i) {
            co_await DelayRealtime(step, ct);
            // Asked again after the wait, as recruiting may have ended meanwhile; the pass after
            // the loop then opens the whole ring.
            if (searching()) RevealSlot(i);
        }
        // Holds the full ring for two steps before it empties. With no slots this is the one wait
        // in the loop.
        if (searching()) co_await DelayRealtime(2 * step, ct);
    }
    for (size_t i = 0; i < n; ++i)
        RevealSlot(i);
    if (_progressFill)
        if (const Ref<Node> bar = _progressFill->Parent()) WeeklyLeaguesTweens::Punch(*bar, 0.08f, 0.35f);
    co_await DelayRealtime(0.7, ct);
}

} // namespace Vostrelin
