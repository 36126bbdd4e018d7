#include "game/leagues/ui/WeeklyLeaguesMatchmakingPopupController.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "game/arena/ArenaLeagueSettings.h"
#include "game/leagues/WeeklyLeaguesService.h"
#include "game/leagues/ui/WeeklyLeagueViews.h"
#include "game/leagues/ui/WeeklyLeagueVisuals.h"
#include "game/leagues/ui/WeeklyLeaguesTweens.h"
#include "game/race/MultiplayerService.h"

#include <fmt/format.h>

namespace Vostrelin {

REGISTER_COMPONENT(WeeklyLeaguesMatchmakingPopupController);

void WeeklyLeaguesMatchmakingPopupController::Describe(Fields& f) {
    ResultPopupController::Describe(f);
    f("_leagueIcon", _leagueIcon);
    f("_playerAvatar", _playerAvatar);
    f("_leagueName", _leagueName);
    f("_progressText", _progressText);
    f("_slots", _slots);
    f("_progressFill", _progressFill);
    f("_cancelButton", _cancelButton);
    f("_searchSeconds", _searchSeconds);
    f("_shield", _shield);
    f("_ring", _ring);
    f("_center", _center);
    f("_bottomBlock", _bottomBlock);
}

Task<> WeeklyLeaguesMatchmakingPopupController::OnShow(CancellationToken) {
    WeeklyLeaguesService& leagues = *_leagues;
    _opponents.clear();
    for (const WeeklyLeagueParticipant& row : leagues.GetStandings())
        if (!row.IsPlayer()) _opponents.push_back(_profile->Icon(row.AvatarIndex));
    if (const Sprite shield = WeeklyLeagueIcons::Shared().Get(leagues.LeagueIndex())) _leagueIcon->SetSprite(shield);
    _leagueName->SetText(leagues.CurrentLeague().value_or(WeeklyLeagueConfig{}).Name + " League");
    const Sprite player = _profile->Icon(_profile->IconIndex());
    _playerAvatar->SetSprite(player);
    _playerAvatar->SetEnabled(static_cast<bool>(player));
    HideSlots();
    SetProgress(1, fmt::format("{0} / {0} players", leagues.Data().GroupSize));
    if (leagues.IsRecruiting()) SetCountdown();
    _cancelButton->clicked.Subscribe(this, [this] {
        _search.Cancel();
        Complete(false);
    });
    TweenSequence sequence =
        WeeklyLeaguesTweens::Sequence(*this)
            .Insert(0.05f, WeeklyLeaguesTweens::SlideIn(UiRect::Of(*_shield), nullptr, {0, 260}, 0.55f))
            .Insert(0.2f, WeeklyLeaguesTweens::PopIn(*_ring, 0.55f, 1.2f))
            .Insert(0.3f, WeeklyLeaguesTweens::PopIn(*_center, 0.5f, 2))
            .Insert(0.5f, WeeklyLeaguesTweens::SlideIn(UiRect::Of(*_bottomBlock), nullptr, {0, -200}, 0.5f));
    for (size_t i = 0; i < _slots.size(); ++i)
        sequence = sequence.Insert(0.4f + 0.06f * static_cast<float>(i),
                                   WeeklyLeaguesTweens::PopIn(_slots[i]->GetNode(), 0.35f, 1.7f));
    sequence.AppendCallback([center = _center] {
        if (center) WeeklyLeaguesTweens::Breathe(*center, 1.04f, 1.6f);
    });
    return {};
}

Task<> WeeklyLeaguesMatchmakingPopupController::OnPostShow(CancellationToken ct) {
    SearchAsync(_search.Restart(ct)).Forget();
    return {};
}

Task<> WeeklyLeaguesMatchmakingPopupController::OnHide(CancellationToken) {
    _search.Cancel();
    return {};
}

Task<> WeeklyLeaguesMatchmakingPopupController::SearchAsync(CancellationToken ct) {
    Task<> search = PlaySearchAsync(ct);
    Task<> countdown = CountdownAsync(ct);
    const auto searched = co_await search.Settled();
    const auto counted = co_await countdown.Settled();
    if (searched.Succeeded() && counted.Succeeded() && !IsClosing()) Complete(true);
}

Task<> WeeklyLeaguesMatchmakingPopupController::PlaySearchAsync(CancellationToken ct) {
    const size_t n = _slots.size();
    const double step = _searchSeconds / static_cast<double>(n + 1);
    const auto searching = [this] { return _leagues->IsRecruiting(); };
    for (size_t i = 0; i < n; ++i) {
        co_await DelayRealtime(step, ct);
        RevealSlot(i);
    }
    if (searching()) co_await DelayRealtime(2 * step, ct);
    while (searching()) {
        HideSlots();
        for (size_t i = 0; i < n && searching(); ++i) {
            co_await DelayRealtime(step, ct);
            if (searching()) RevealSlot(i);
        }
        if (searching()) co_await DelayRealtime(2 * step, ct);
    }
    for (size_t i = 0; i < n; ++i)
        RevealSlot(i);
    if (const Ref<Node> bar = _progressFill->Parent()) WeeklyLeaguesTweens::Punch(*bar, 0.08f, 0.35f);
    co_await DelayRealtime(0.7, ct);
}

Task<> WeeklyLeaguesMatchmakingPopupController::CountdownAsync(CancellationToken ct) {
    while (_leagues->IsRecruiting()) {
        co_await DelayRealtime(0.25, ct);
        SetCountdown();
    }
}

void WeeklyLeaguesMatchmakingPopupController::SetCountdown() {
    const TimeSpan left = _leagues->RecruitLeft();
    const double total = _leagues->RecruitDuration().TotalSeconds();
    SetProgress(total > 0 ? static_cast<float>(left.TotalSeconds() / total) : 0, ArenaTimeFormatter::Format(left));
}

void WeeklyLeaguesMatchmakingPopupController::SetProgress(float fill, std::string text) {
    UiRect& rect = UiRect::Of(*_progressFill);
    rect.SetAnchorMax({std::clamp(fill, 0.0f, 1.0f), rect.AnchorMax().y});
    _progressText->SetText(std::move(text));
}

void WeeklyLeaguesMatchmakingPopupController::HideSlots() {
    for (const Ref<WeeklyLeagueAvatarSlotView>& slot : _slots)
        slot->SetUnknown();
}

void WeeklyLeaguesMatchmakingPopupController::RevealSlot(size_t index) {
    if (index >= _slots.size()) return;
    _slots[index]->Reveal(_opponents.empty() ? Sprite() : _opponents[index % _opponents.size()]);
}

} // namespace Vostrelin
