/*
 * Draws the season board: recycled racer rows, the pinned player row, the season header with its
 * countdown or reward button, and a status line. The list pulls its data: ShowList stores
 * callbacks, and BindRow asks them for an entry each time a row is bound, remembering the indices
 * that had none so that RefreshLoading can bind them again. Scrolling and taps leave as events.
 * The header is recomputed from stored season and reward values whenever one is set, and again
 * when the countdown runs out. Rows that arrive while the popup is still opening wait hidden until
 * ShowAsync finishes, then slide in.
 */
#include "game/race/ui/RaceLeaderboardPopupView.h"

#include "engine/animation/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "game/economy/display/SlidingCurrencyBar.h"
#include "game/race/leaderboard/RaceLeaderboard.h"
#include "game/race/ui/SeasonInfoBubble.h"
#include "game/rules/MultiplayerSettings.h"

#include <cmath>

namespace Vostrelin {

REGISTER_COMPONENT(RaceLeaderboardRowView);
REGISTER_COMPONENT(RaceLeaderboardPopupView);

void RaceLeaderboardRowView::Describe(Fields& f) {
    f("_body", _body);
    f("_rankText", _rankText);
    f("_rankFormat", _rankFormat);
    f.Optional("_medal", _medal);
    f("_medalSprites", _medalSprites);
    f.Optional("_portrait", _portrait);
    f("_nicknameText", _nicknameText);
    f("_matchesText", _matchesText);
    f("_trophiesText", _trophiesText);
    f.Optional("_background", _background);
    f("_meBackground", _meBackground);
}

// The row's own rect stands in when no separate body is assigned; the recycler gets its rows'
// rects through here.
UiRect& RaceLeaderboardRowView::Body() const {
    return _body ? *_body : UiRect::Of(GetNode());
}

// Shows either the medal or the rank text, never both. Ranks start at 1 and use sprite rank - 1; a
// rank past MedalRanks, past the end of the sprite list or with an empty sprite falls back to
// text. With two sprites, rank 3 is written as a number. Pass 0 for no medal.
void RaceLeaderboardRowView::ShowMedal(int rank) {
    const bool medal = _medal && rank > 0 && rank <= std::min(MedalRanks, static_cast<int>(_medalSprites.size())) &&
                       _medalSprites[static_cast<size_t>(rank - 1)];
    if (_medal) {
        _medal->GetNode().SetActive(medal);
        if (medal) _medal->SetSprite(_medalSprites[static_cast<size_t>(rank - 1)]);
    }
    _rankText->GetNode().SetActive(!medal);
    _rankText->SetEnabled(!medal);
}

void RaceLeaderboardRowView::SetMe(bool me) {
    if (!_background || !_meBackground) return;
    // Must run before the sprite is replaced below; otherwise a row that once showed the player
    // would take the highlighted picture for its normal one and keep it when bound to somebody
    // else.
    if (!_normalBackground) _normalBackground = _background->GetSprite();
    _background->SetSprite(me ? _meBackground : *_normalBackground);
}

void RaceLeaderboardRowView::Bind(const RaceLeaderboardEntry& entry, const Sprite& portrait,
                                  const std::string& nickname) {
    // Rank decides whether the racer is placed at all, while Place is the number printed. Without
    // a rank, a Beyond of 1 or more gives the BeyondText wording and anything lower gives N/A.
    if (entry.Rank >= 1)
        _rankText->SetText(fmt::format(fmt::runtime(_rankFormat), entry.Place));
    else
        _rankText->SetText(entry.Beyond >= 1 ? RaceLeaderboard::BeyondText(entry.Beyond) : "N/A");
    ShowMedal(entry.Rank >= 1 ? entry.Place : 0);
    if (_portrait) {
        _portrait->SetSprite(portrait);
        // Also turns the image back on after BindLoading switched it off; an empty sprite keeps it
        // hidden.
        _portrait->SetEnabled(static_cast<bool>(portrait));
    }
    _nicknameText->SetText(MultiplayerPopupView::Literal(nickname));
    _matchesText->SetText(std::to_string(entry.Matches));
    _trophiesText->SetText(std::to_string(MultiplayerSettings::ShownTrophies(entry.Trophies)));
}

// Fills a row whose entry has not arrived. Every text is overwritten because a reused row still
// holds the previous racer's values. The highlight is left alone, as BindRow sets it beforehand.
void RaceLeaderboardRowView::BindLoading(int rank) {
    _rankText->SetText(fmt::format(fmt::runtime(_rankFormat), rank));
    ShowMedal(rank);
    if (_portrait) _portrait->SetEnabled(false);
    _nicknameText->SetText(LoadingText);
    _matchesText->SetText("");
    _trophiesText->SetText("");
}

RaceLeaderboardPopupView::RaceLeaderboardPopupView() {
    // The board's own row sizes, where its template gives none.
    _rows.RowHeight = 145;
    _rows.Spacing = 10;
}

void RaceLeaderboardPopupView::Describe(Fields& f) {
    MultiplayerPopupView::Describe(f);
    f("_seasonText", _seasonText);
    f("_seasonEndGroup", _seasonEndGroup);
    f("_seasonEndText", _seasonEndText);
    f("_seasonEndFormat", _seasonEndFormat);
    f("_seasonEndedFormat", _seasonEndedFormat);
    f("_seasonOverText", _seasonOverText);
    f.Optional("_seasonInfo", _seasonInfo);
    f("_seasonRewardGroup", _seasonRewardGroup);
    f("_seasonRewardButton", _seasonRewardButton);
    f("_rewardAttentionTargets", _rewardAttentionTargets);
    f("_rewardAttentionScale", _rewardAttentionScale);
    f("_rewardAttentionHalfPeriod", _rewardAttentionHalfPeriod);
    f.Optional("_topBar", _topBar);
    f("_statusText", _statusText);
    f("_scroll", _scroll);
    f("_rowsRoot", _rowsRoot);
    f("_rowTemplate", _rowTemplate);
    f("_playerRow", _playerRow);
    f("_nextRankLabel", _nextRankLabel);
    f("_nextRankText", _nextRankText);
    _rows.Describe(f);
}

void RaceLeaderboardPopupView::OnCreate() {
    MultiplayerPopupView::OnCreate();
    _rows.Setup(
        _scroll, _rowsRoot,
        [this] {
            return Ref<Node>(Services()
                                 ->Instantiate<RaceLeaderboardRowView>(_rowTemplate, Ref<Node>(_rowsRoot->GetNode()))
                                 ->GetNode());
        },
        [](Node& row) -> UiRect& { return row.Get<RaceLeaderboardRowView>()->Body(); });
    // Both ends of the range are inclusive. Waiting indices are trimmed before the event goes out,
    // so a listener that calls RefreshLoading rebinds none that have left: with 8, 9 and 12
    // waiting, a range of 10 to 20 leaves 12.
    _rows.RangeShown.Subscribe(this, [this](int first, int last) {
        // A row that scrolled away no longer waits for its data.
        std::erase_if(_loadingIndices, [first, last](int index) { return index < first || index > last; });
        RangeShown.Raise(first, last);
    });
    Button* me = _playerRow->GetNode().Get<Button>();
    if (!me) {
        // Added for the tap alone: the pinned row keeps still under the finger.
        me = &_playerRow->GetNode().Add<Button>();
        me->SetSquash(0);
    }
    me->clicked.Subscribe(this, [this] { MeClicked.Raise(); });
    _seasonRewardButton->clicked.Subscribe(this, [this] { RewardClicked.Raise(); });
}

void RaceLeaderboardPopupView::OnDisable() {
    _rows.KillTweens();
    StopPulse();
}

// Holds scrolling off and marks the popup as opening until the base animation ends; ShowList reads
// that mark to decide whether rows may enter at once.
Task<> RaceLeaderboardPopupView::ShowAsync(CancellationToken ct) {
    _rows.SetScrollEnabled(false);
    _opening = true;
    // A scope guard, so the opening state is also undone when the awaited base call throws. The
    // exchange clears the pending flag as it reads it, so the entrance plays once.
    const ScopeExit opened([this] {
        _opening = false;
        _rows.SetScrollEnabled(true);
        if (std::exchange(_enterPending, false)) _rows.PlayEnter();
    });
    co_await MultiplayerPopupView::ShowAsync(ct);
}

// Scrolling stops as soon as this is called, before the returned task is awaited. It comes back
// through ShowAsync or a ShowList outside opening.
Task<> RaceLeaderboardPopupView::HideAsync(CancellationToken ct) {
    _rows.SetScrollEnabled(false);
    return MultiplayerPopupView::HideAsync(ct);
}

// Replaces the whole list. The callbacks are kept and called again whenever a row is bound, so
// whatever they capture must live as long as the list is shown. They and the player's index are
// stored before the recycler's Show, since BindRow reads them. A meIndex of -1 highlights no row.
void RaceLeaderboardPopupView::ShowList(int count, int focusIndex, int meIndex, EntryAt entryAt, PortraitOf portrait) {
    _meIndex = meIndex;
    _entryAt = std::move(entryAt);
    _portrait = std::move(portrait);
    _loadingIndices.clear();
    if (!_opening) _rows.SetScrollEnabled(true);
    _rows.Show(count, focusIndex, [this](Node& row, int index) { BindRow(row, index); });
    // Clears any earlier message, so a caller that wants a status text beside the list must set it
    // after this method.
    SetStatus("");
    _enterPending = _rows.Count() > 0;
    if (!_enterPending) return;
    if (_opening) {
        _rows.HideRowsRight();
    } else {
        _enterPending = false;
        _rows.PlayEnter();
    }
}

// Binds one recycled row. The highlight is set before the early return so that placeholder rows
// get it too.
void RaceLeaderboardPopupView::BindRow(Node& node, int index) {
    RaceLeaderboardRowView& row = *node.Get<RaceLeaderboardRowView>();
    row.SetMe(index == _meIndex);
    const auto entry = _entryAt ? _entryAt(index) : std::nullopt;
    if (!entry) {
        row.BindLoading(index + 1);
        _loadingIndices.insert(index);
        return;
    }
    row.Bind(*entry, _portrait ? _portrait(entry->IconIndex) : Sprite(), entry->Nickname);
    // This changes the waiting set during a rebind, which is why RefreshLoading hands the recycler
    // a copy of it.
    _loadingIndices.erase(index);
}

void RaceLeaderboardPopupView::SetStatus(const std::string& text) {
    _statusText->SetText(text);
    _statusText->GetNode().SetActive(!text.empty());
}

void RaceLeaderboardPopupView::ShowLoading() {
    _seasonEndText->SetText(fmt::format(fmt::runtime(_seasonEndFormat), "..."));
    _rewardNow = false;
    _rewardAtEnd = false;
    // Marks the end as unknown, so Update stops ticking and cannot overwrite the placeholder text.
    _seasonEndsAt = -1;
    _seasonRewardGroup->SetActive(false);
    StopPulse();
    _seasonText->SetText("season ...");
    ShowList(0, 0, -1, [](int) { return std::optional<RaceLeaderboardEntry>(); }, [](int) { return Sprite(); });
    // Has to follow ShowList, which blanks the status.
    SetStatus(LoadingText);
}

void RaceLeaderboardPopupView::ShowPlayer(const RaceLeaderboardEntry& entry, const Sprite& portrait,
                                          const std::string& nickname) {
    _playerRow->Bind(entry, portrait, nickname);
}

// Zero or fewer trophies hides the label; 12 and 5 give "12 trophies to 5".
void RaceLeaderboardPopupView::SetNextRank(int trophies, int rank) {
    _nextRankLabel->SetActive(trophies > 0);
    if (trophies > 0) _nextRankText->SetText(fmt::format("{} trophies to {}", trophies, rank));
}

void RaceLeaderboardPopupView::SetSeason(int number) {
    _season = number;
    ApplyHeaderRight();
}

// rewardNow means a reward can be claimed already and is labelled with rewardSeasonNumber.
// rewardAtEnd takes effect once endsAt has passed and uses the number from SetSeason. Either
// setter may come first, as both recompute the header.
void RaceLeaderboardPopupView::SetSeasonEnd(double endsAt, bool rewardNow, bool rewardAtEnd, int rewardSeasonNumber) {
    _seasonEndsAt = endsAt;
    _rewardNow = rewardNow;
    _rewardAtEnd = rewardAtEnd;
    _rewardSeason = rewardSeasonNumber;
    ApplyHeaderRight();
    // Draws the countdown right away instead of leaving the old text until the next tick.
    if (_seasonEndGroup->IsActiveSelf()) ShowSeasonEnd();
}

void RaceLeaderboardPopupView::SetSeasonInfo(const std::string& title, const std::vector<SeasonRewardRow>& rows,
                                             RewardIcon icon, RewardAmount amount) {
    if (_seasonInfo) _seasonInfo->SetContent(title, rows, std::move(icon), std::move(amount));
}

void RaceLeaderboardPopupView::SetRewardBusy(bool busy) {
    _seasonRewardButton->SetInteractable(!busy);
}

// An unknown end, stored as a negative value, does not count as ended. Reaching the exact end time
// does.
bool RaceLeaderboardPopupView::SeasonEnded() const {
    return _seasonEndsAt >= 0 && _seasonEndsAt - Time::RealtimeSinceStartup() <= 0;
}

Vector3 RaceLeaderboardPopupView::RewardButtonPosition() const {
    return _seasonRewardButton->GetNode().Position();
}

Task<> RaceLeaderboardPopupView::ShowTopBarAsync(std::set<Currency> currencies) {
    return _topBar ? _topBar->ShowAsync(std::move(currencies)) : Task<>();
}

Task<> RaceLeaderboardPopupView::HideTopBarAsync() {
    return _topBar ? _topBar->HideAsync() : Task<>();
}

// Chooses between the reward button and the countdown. With _season 5 and _rewardSeason 4, a
// reward ready now reads "season 4 ended" in the default format; one that falls due when the
// current season runs out reads "season 5 ended". Otherwise the plain season number shows, with
// the countdown group visible when the end is known.
void RaceLeaderboardPopupView::ApplyHeaderRight() {
    const bool ended = SeasonEnded();
    const bool rewardAtEnd = !_rewardNow && ended && _rewardAtEnd;
    if (_rewardNow || rewardAtEnd) {
        _seasonRewardGroup->SetActive(true);
        StartPulse();
        _seasonText->SetText(fmt::format(fmt::runtime(_seasonEndedFormat), _rewardNow ? _rewardSeason : _season));
    } else {
        _seasonRewardGroup->SetActive(false);
        StopPulse();
        _seasonText->SetText(fmt::format("season {}", _season));
    }
    _seasonEndGroup->SetActive(!_rewardNow && !rewardAtEnd && _seasonEndsAt >= 0);
    // Written even while the group is hidden, because ShowSeasonEnd compares against this text to
    // tell that the switch has been made.
    if (ended) _seasonEndText->SetText(_seasonOverText);
}

void RaceLeaderboardPopupView::Update() {
    if (_seasonEndsAt < 0 || Time::UnscaledNow() < _nextSeasonTick) return;
    ShowSeasonEnd();
}

// Also sets the time of the next tick, half a second ahead, so a direct call from SetSeasonEnd
// postpones the one in Update.
void RaceLeaderboardPopupView::ShowSeasonEnd() {
    _nextSeasonTick = Time::UnscaledNow() + 0.5;
    const double left = _seasonEndsAt - Time::RealtimeSinceStartup();
    if (left <= 0) {
        // Switches the header over once at the end: ApplyHeaderRight writes the final text, and
        // later ticks find it there and do nothing.
        if (_seasonEndText->GetText() != _seasonOverText) ApplyHeaderRight();
        return;
    }
    // Rounding up keeps a running season from showing zero: 0.2 seconds left reads "0m 1s". Then
    // 90061 seconds give "1d 1h", 3661 give "1h 1m", and 59.5 become 60 and give "1m 0s".
    const auto seconds = static_cast<int64_t>(std::ceil(left));
    std::string shown;
    if (seconds >= 86400)
        shown = fmt::format("{}d {}h", seconds / 86400, seconds % 86400 / 3600);
    else if (seconds >= 3600)
        shown = fmt::format("{}h {}m", seconds / 3600, seconds % 3600 / 60);
    else
        shown = fmt::format("{}m {}s", seconds / 60, seconds % 60);
    _seasonEndText->SetText(fmt::format(fmt::runtime(_seasonEndFormat), shown));
}

// Safe to call repeatedly: a running pulse is left alone, so header updates do not restart it. A
// scale of 1 or less, or a half period of 0 or less, turns the effect off.
void RaceLeaderboardPopupView::StartPulse() {
    if (_rewardAttention.IsActive() || _rewardAttentionScale <= 1 || _rewardAttentionHalfPeriod <= 0) return;
    TweenSequence pulse = Tweens::Sequence();
    for (const Ref<Node>& target : PulseTargets()) {
        target->SetLocalScale(Vector3(1));
        pulse.Join(Tweens::Scale(*target, _rewardAttentionScale, _rewardAttentionHalfPeriod).SetEase(Ease::InOutSine));
    }
    // Yoyo plays each pass back in reverse, so a full beat takes two half periods, 1.2 seconds
    // with the default 0.6.
    _rewardAttention = pulse.SetLoops(Tween::Forever, LoopType::Yoyo).SetUnscaled().SetLink(*this);
}

// Scales are put back to 1 because a pulse killed midway would leave its targets enlarged. Before
// the first pulse the target list is empty and nothing is touched.
void RaceLeaderboardPopupView::StopPulse() {
    _rewardAttention.Kill();
    for (const Ref<Node>& target : _rewardPulseTargets)
        if (target) target->SetLocalScale(Vector3(1));
}

// Builds the list on first use and keeps it, so children added to the button later are not picked
// up. An empty result is not kept and is looked up again next time. The "Separator" match is
// case-sensitive and finds the word anywhere in a child's name.
const std::vector<Ref<Node>>& RaceLeaderboardPopupView::PulseTargets() {
    if (!_rewardPulseTargets.empty()) return _rewardPulseTargets;
    _rewardPulseTargets = _rewardAttentionTargets;
    if (_rewardPulseTargets.empty())
        for (const auto& child : _seasonRewardButton->GetNode().ChildList())
            if (child->Name().find("Separator") == std::string::npos) _rewardPulseTargets.emplace_back(*child);
    return _rewardPulseTargets;
}

} // namespace Vostrelin
