/*
 * Draws the rank text, its trend arrow and the look of the button from the client's cached board
 * and the maintenance switch. Read only starts a load; the result reaches the text when the client
 * raises Changed, which runs ShowBoard. A maintenance change runs ApplyMaintenance, which restyles
 * the button, redraws the rank and reads again once the board is open. The last place and trend
 * live in preferences per board source, so the arrow survives a restart.
 */
#include "game/race/leaderboard/RaceRankView.h"

#include "engine/core/Strings.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "game/race/MultiplayerService.h"
#include "game/race/leaderboard/RaceLeaderboardClient.h"
#include "game/race/leaderboard/RaceLeaderboardMaintenance.h"
#include "game/race/profile/RaceProfileService.h"
#include "game/race/ui/MultiplayerPopups.h"

namespace Vostrelin {

REGISTER_COMPONENT(RaceRankView);

namespace {
constexpr char NoPlace[] = "-";
} // namespace

void RaceRankView::Describe(Fields& f) {
    f("_rankButton", _rankButton);
    f("_rankText", _rankText);
    f.Optional("_rankArrow", _rankArrow);
    f("_upColor", _upColor);
    f("_downColor", _downColor);
    f("_arrowGap", _arrowGap);
    f.Optional("_maintenanceIcon", _maintenanceIcon);
    f("_closedTextTint", _closedTextTint);
}

void RaceRankView::Construct() {
    _raceProfile->OnChanged.Subscribe(this, &RaceRankView::HandleProfileChanged);
    _profile->OnIdentityChanged.Subscribe(this, &RaceRankView::HandleIdentityChanged);
    _client->Changed.Subscribe(this, &RaceRankView::ShowBoard);
    _maintenance->Changed.Subscribe(this, &RaceRankView::ApplyMaintenance);
    _rankButton->clicked.Subscribe(this, [this] { _ui->ShowLeaderboard(); });
    _constructed = true;
    // Events tell only of later changes, so the present state is applied once by hand.
    ApplyMaintenance();
    _maintenance->RefreshAsync().Forget();
}

void RaceRankView::OnEnable() {
    // An enable before Construct needs no refresh, since Construct starts one itself.
    if (_constructed) _maintenance->RefreshAsync().Forget();
}

void RaceRankView::OnDestroy() {
    if (!_constructed) return;
    _raceProfile->OnChanged.Unsubscribe(this);
    _profile->OnIdentityChanged.Unsubscribe(this);
    _client->Changed.Unsubscribe(this);
    _maintenance->Changed.Unsubscribe(this);
}

void RaceRankView::Read() {
    _client->GetAsync().Forget();
}

void RaceRankView::HandleProfileChanged() {
    Read();
}

void RaceRankView::HandleIdentityChanged() {
    // The cached board was loaded for the former identity, so it is made stale first; otherwise
    // the read could return it unchanged.
    _client->Invalidate();
    Read();
}

void RaceRankView::ApplyMaintenance() {
    const bool closed = _maintenance->IsOn();
    _rankButton->SetInteractable(!closed);
    if (_maintenanceIcon) _maintenanceIcon->SetActive(closed);
    ApplyClosedLook(closed);
    ShowBoard();
    if (!closed) Read();
}

RaceRankView::Shown RaceRankView::WhatToShow() {
    if (_maintenance->IsOn()) return {NoPlace, 0};
    const auto& board = _client->Last();
    if (!board) {
        // The dash is shown for now; the board this read brings redraws the text through Changed.
        Read();
        return {NoPlace, 0};
    }
    if (board->Me) {
        // Asked for even in first place, where the arrow stays hidden, because the call also
        // stores the place that the next one is compared with.
        const int trend = TrendOf(board->Version, board->Me->Place);
        return {std::to_string(board->Me->Place), board->Me->Place == 1 ? 0 : trend}; // the top has no way up
    }
    if (board->Outside && board->Outside->Beyond >= 1) return {RaceLeaderboard::BeyondText(board->Outside->Beyond), 0};
    return {NoPlace, 0};
}

void RaceRankView::ShowBoard() {
    const auto [text, trend] = WhatToShow();
    _rankText->SetText(text);
    ShowArrow(trend);
}

// With "4:12:0" stored, place 9 in version 4 gives 1 and stores "4:9:1". Drawing place 9 again
// keeps that 1, so a redraw does not wipe the arrow. Another version, or a stored text that does
// not parse, starts over at 0.
int RaceRankView::TrendOf(int version, int place) {
    const std::string key = PrefsRank + RaceLeaderboardEnvironment::SourceName();
    int trend = 0;
    const auto parts = Strings::Split(Preferences::GetString(key), ':');
    if (parts.size() == 3) {
        const auto storedVersion = Strings::ParseInt(parts[0]);
        const auto storedPlace = Strings::ParseInt(parts[1]);
        const auto storedTrend = Strings::ParseInt(parts[2]);
        if (storedVersion && storedPlace && storedTrend && *storedVersion == version)
            trend = place < *storedPlace ? 1 : place > *storedPlace ? -1 : *storedTrend;
    }
    Preferences::SetString(key, fmt::format("{}:{}:{}", version, place, trend));
    return trend;
}

void RaceRankView::ShowArrow(int trend) {
    if (!_rankArrow) return;
    Node& arrow = _rankArrow->GetNode();
    arrow.SetActive(trend != 0);
    if (trend == 0) return;
    _rankArrow->SetColor(trend > 0 ? _upColor : _downColor);
    arrow.SetLocalEulerAngles({0, 0, trend > 0 ? 0.0f : 180.0f});
    // Beside the text's right edge, as wide as the number is now.
    const UiRect& text = UiRect::Of(_rankText->GetNode());
    UiRect& rect = UiRect::Of(arrow);
    // A number wider than its box counts only as wide as the box. With a preferred width of 40 in
    // a box of 100, a gap of 12 and an arrow 20 wide, the arrow lands 20 + 12 + 10 = 42 to the
    // right of the text's position.
    const float halfText = std::min(_rankText->PreferredWidth(), text.Width()) / 2;
    rect.SetAnchoredPosition(
        {text.AnchoredPosition().x + halfText + _arrowGap + rect.Width() / 2, text.AnchoredPosition().y});
}

void RaceRankView::ApplyClosedLook(bool closed) {
    // Closing twice would save the tinted colours as the open ones and tint them again: 1 becomes
    // 0.7, then 0.49.
    if (_closed == closed) return;
    _closed = closed;
    const auto underIcon = [this](const Node& node) {
        return _maintenanceIcon && (&node == &*_maintenanceIcon || node.IsChildOf(*_maintenanceIcon));
    };
    for (Graphic* graphic : _rankButton->GetNode().GetAllInChildren<Graphic>(Search::IncludeInactive)) {
        // The maintenance icon sits under the button but keeps its own colours while the rest
        // turns grey.
        if (underIcon(graphic->GetNode())) continue;
        if (auto* text = dynamic_cast<Text*>(graphic)) {
            if (closed) {
                // The open colour is saved before tinting, so that opening restores it exactly
                // instead of dividing the tint out.
                _openTextColors.emplace_back(Ref<Text>(text), text->GetColor());
                text->SetColor(text->GetColor() * _closedTextTint);
            } else if (const auto found = std::ranges::find_if(
                           _openTextColors, [text](const auto& entry) { return entry.first.Get() == text; });
                       found != _openTextColors.end()) {
                text->SetColor(found->second);
            }
        } else {
            graphic->SetGreyscale(closed ? 1.0f : 0.0f);
        }
    }
    if (!closed) _openTextColors.clear();
}

} // namespace Vostrelin
