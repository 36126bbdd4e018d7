/*
 * Draws the board of best times: the player's rank and time on top, and a long list served by a
 * few recycled rows. The owner supplies the list through ShowList as callbacks, and BindRow asks
 * them for an entry whenever a row comes to an index. An index without an entry is drawn as
 * loading and remembered, so RefreshLoading can bind just those rows once data arrives. Clicks and
 * the visible range go back to the owner as events.
 */
#include "game/arena/ui/LevelLeaderboardPopupView.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/core/Strings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"

namespace Vostrelin {

REGISTER_COMPONENT(LevelLeaderboardRowView);
REGISTER_COMPONENT(LevelLeaderboardPopupView);

void LevelLeaderboardRowView::Describe(Fields& f) {
    f("_body", _body);
    f("_background", _background);
    f("_rankText", _rankText);
    f("_medal", _medal);
    f("_medalSprites", _medalSprites);
    f("_avatar", _avatar);
    f("_nicknameText", _nicknameText);
    f("_timeText", _timeText);
    f("_noNameLabel", _noNameLabel);
    f("_loadingLabel", _loadingLabel);
    f("_meBackground", _meBackground);
    f("_rankColor", _rankColor);
    f("_meRankColor", _meRankColor);
    f("_nicknameColor", _nicknameColor);
    f("_meNicknameColor", _meNicknameColor);
    f("_timeColor", _timeColor);
    f("_meTimeColor", _meTimeColor);
}

// The recycler gets this rectangle for the row; without a separate body the row's own rectangle
// serves.
UiRect& LevelLeaderboardRowView::Body() const {
    return _body ? *_body : UiRect::Of(GetNode());
}

void LevelLeaderboardRowView::SetMe(bool me) {
    if (!_background || !_meBackground) return;
    // The ordinary background is remembered before the first replacement. Without it, a recycled
    // row that once showed the player could not get its old look back.
    if (!_normalBackground) _normalBackground = _background->GetSprite();
    _background->SetSprite(me ? _meBackground : *_normalBackground);
}

void LevelLeaderboardRowView::Bind(const LevelBoardRow& row, const Sprite& avatar, bool me) {
    SetMe(me);
    // The bound is the smaller of the medal limit and the sprites supplied, and it is tested
    // before the list is indexed. Rank 1 uses sprite 0; with only two sprites, rank 3 shows its
    // number instead.
    const int medals = std::min(MedalRanks, static_cast<int>(_medalSprites.size()));
    const bool medal = row.Rank >= 1 && row.Rank <= medals && _medalSprites[static_cast<size_t>(row.Rank - 1)];
    if (_medal) {
        _medal->GetNode().SetActive(medal);
        if (medal) _medal->SetSprite(_medalSprites[static_cast<size_t>(row.Rank - 1)]);
    }
    // The medal and the number take turns: the number is hidden where a medal is shown. A rank
    // below 1 reads "N/A".
    if (_rankText) {
        _rankText->GetNode().SetActive(!medal);
        _rankText->SetText(row.Rank < 1 ? std::string(LevelLeaderboardPopupRules::UnknownRank)
                                        : std::to_string(row.Rank));
        _rankText->SetColor(me ? _meRankColor : _rankColor);
    }
    // Without an avatar the image is hidden, so a reused row does not keep the previous player's
    // picture.
    if (_avatar) {
        _avatar->SetSprite(avatar);
        _avatar->GetNode().SetActive(static_cast<bool>(avatar));
    }
    if (_nicknameText) {
        _nicknameText->SetText("<noparse>" + (Strings::IsBlank(row.Nickname) ? _noNameLabel : row.Nickname) +
                               "</noparse>");
        _nicknameText->SetColor(me ? _meNicknameColor : _nicknameColor);
    }
    if (_timeText) {
        _timeText->SetText(LevelLeaderboardPopupRules::TimeLabel(row.TimeMs));
        _timeText->SetColor(me ? _meTimeColor : _timeColor);
    }
}

// Everything Bind may have left in a reused row is replaced or hidden here: the medal, the avatar,
// the nickname and the time. The rank can be shown already, because it follows from the row's
// position in the list.
void LevelLeaderboardRowView::BindLoading(int rank, bool me) {
    SetMe(me);
    if (_medal) _medal->GetNode().SetActive(false);
    if (_rankText) {
        _rankText->GetNode().SetActive(true);
        _rankText->SetText(std::to_string(rank));
        _rankText->SetColor(me ? _meRankColor : _rankColor);
    }
    if (_avatar) _avatar->GetNode().SetActive(false);
    if (_nicknameText) {
        _nicknameText->SetText(_loadingLabel);
        _nicknameText->SetColor(me ? _meNicknameColor : _nicknameColor);
    }
    if (_timeText) _timeText->SetText("");
}

void LevelLeaderboardPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    _rows.Describe(f);
    f("_rankPopScale", _rankPopScale);
    f("_rankPopSeconds", _rankPopSeconds);
    f("_rankPopHoldSeconds", _rankPopHoldSeconds);
    f("_titleText", _titleText);
    f("_rankBlock", _rankBlock);
    f("_rankText", _rankText);
    f("_timeText", _timeText);
    f("_newBestTag", _newBestTag);
    f("_rankLabel", _rankLabel);
    f("_outdatedText", _outdatedText);
    f("_scroll", _scroll);
    f("_rowsRoot", _rowsRoot);
    f("_rowTemplate", _rowTemplate);
    f("_statusText", _statusText);
    f("_continueButton", _continueButton);
    f("_closeCross", _closeCross);
    f("_resultLines", _resultLines);
    f("_currentResultText", _currentResultText);
    f("_bestResultText", _bestResultText);
}

void LevelLeaderboardPopupView::OnCreate() {
    PopupView::OnCreate();
    if (_continueButton)
        _continueButton->clicked.Subscribe(this, [this] {
            // The button is disabled before the event is raised, so a second click does not raise
            // it again. SetMode enables it for the next showing.
            _continueButton->SetInteractable(false);
            ContinueClicked.Raise();
        });
    _rows.Setup(
        _scroll, _rowsRoot,
        [this] {
            return Ref<Node>(Services()
                                 ->Instantiate<LevelLeaderboardRowView>(_rowTemplate, Ref<Node>(_rowsRoot->GetNode()))
                                 ->GetNode());
        },
        [](Node& row) -> UiRect& { return row.Get<LevelLeaderboardRowView>()->Body(); });
    // Passes on which rows came into view, so the owner can tell which entries are needed.
    _rows.RangeShown.Subscribe(this, [this](int first, int last) { RangeShown.Raise(first, last); });
    if (_rankBlock) {
        _rankBlock->GetOrAdd<Button>().clicked.Subscribe(this, [this] { MeClicked.Raise(); });
    }
}

// No tween is left running on a disabled popup, and the rank text is back at its normal scale for
// the next opening.
void LevelLeaderboardPopupView::OnDisable() {
    _rows.KillTweens();
    KillRankTween();
    _rows.KillScrollTween();
}

// Scrolling stops before the hide animation starts; ShowList turns it on again.
Task<> LevelLeaderboardPopupView::HideAsync(CancellationToken ct) {
    _rows.SetScrollEnabled(false);
    return PopupView::HideAsync(ct);
}

void LevelLeaderboardPopupView::SetTitle(const std::string& title) {
    if (_titleText) _titleText->SetText(Strings::ToUpper(title));
}

// Finish offers the continue button and Browse the closing cross, so one way out is shown at a
// time.
void LevelLeaderboardPopupView::SetMode(LevelLeaderboardPopupMode mode) {
    if (_continueButton) {
        _continueButton->GetNode().SetActive(mode == LevelLeaderboardPopupMode::Finish);
        _continueButton->SetInteractable(true);
    }
    if (_closeCross) _closeCross->SetActive(mode == LevelLeaderboardPopupMode::Browse);
}

// With pop set, the rank jumps to the enlarged scale, holds there for _rankPopHoldSeconds and then
// eases back to 1. The tween uses unscaled time, so it keeps running while game time is slowed or
// paused.
void LevelLeaderboardPopupView::SetRank(const std::string& rank, const std::string& time, bool pop) {
    if (_rankText) {
        _rankText->SetText(rank);
        if (pop) {
            // This must come before the scale is set, because it also puts the scale back to 1 and
            // would undo the jump.
            KillRankTween();
            Node& node = _rankText->GetNode();
            node.SetLocalScale(Vector3(_rankPopScale));
            _rankTween = Tweens::Scale(node, 1.0f, _rankPopSeconds)
                             .SetDelay(_rankPopHoldSeconds)
                             .SetEase(Ease::OutBack)
                             .SetUnscaled()
                             .SetLink(node);
        }
    }
    if (_timeText) _timeText->SetText(time);
}

// Resetting the scale matters when a pop is cut short, as the text would otherwise stay enlarged.
void LevelLeaderboardPopupView::KillRankTween() {
    _rankTween.Kill();
    if (_rankText) _rankText->GetNode().SetLocalScale(Vector3(1));
}

// A non-empty message takes the place of the rank, its label and the time; an empty one brings
// them back. The new best tag is only switched off here, so showing it again takes a call to
// SetNewBest. That call does not look at the message, so for an outdated build it has to come
// before this one.
void LevelLeaderboardPopupView::SetOutdated(const std::string& message) {
    const bool outdated = !message.empty();
    if (_outdatedText) {
        _outdatedText->SetText(message);
        _outdatedText->GetNode().SetActive(outdated);
    }
    if (_rankLabel) _rankLabel->SetActive(!outdated);
    if (_rankText) _rankText->GetNode().SetActive(!outdated);
    if (_timeText) _timeText->GetNode().SetActive(!outdated);
    if (outdated && _newBestTag) _newBestTag->SetActive(false);
}

void LevelLeaderboardPopupView::SetNewBest(bool shown) {
    if (_newBestTag) _newBestTag->SetActive(shown);
}

// The two lines are shown as a pair: if either is missing, the whole block is hidden and the texts
// are left alone.
void LevelLeaderboardPopupView::SetResultLines(const std::optional<std::string>& current,
                                               const std::optional<std::string>& best) {
    const bool shown = current && best;
    if (_resultLines) _resultLines->SetActive(shown);
    if (!shown) return;
    if (_currentResultText) _currentResultText->SetText(*current);
    if (_bestResultText) _bestResultText->SetText(*best);
}

void LevelLeaderboardPopupView::SetStatus(const std::string& status) {
    if (!_statusText) return;
    _statusText->SetText(status);
    _statusText->GetNode().SetActive(!status.empty());
}

std::pair<int, int> LevelLeaderboardPopupView::ShownRange() const {
    return _rows.ShownRange();
}

std::pair<int, int> LevelLeaderboardPopupView::RangeAround(int index) const {
    return _rows.RangeAround(index);
}

// The callbacks are kept after this call and used again on each later bind, so whatever they refer
// to must live as long as the list is shown. They are stored before the rows are laid out, since
// binding reads them. Before the recycler is ready the call changes nothing.
void LevelLeaderboardPopupView::ShowList(int count, int focusIndex, int meIndex, EntryAt entryAt, AvatarOf avatar,
                                         bool slideIn) {
    if (!_rows.IsReady()) return;
    _meIndex = meIndex;
    _entryAt = std::move(entryAt);
    _avatar = std::move(avatar);
    // Indices remembered from an earlier list would mean other entries in this one.
    _loadingIndices.clear();
    _rows.SetScrollEnabled(true);
    _rows.Show(count, focusIndex, [this](Node& row, int index) {
        if (!_entryAt) return;
        BindRow(*row.Get<LevelLeaderboardRowView>(), index);
    });
    if (slideIn) _rows.PlayEnter();
}

// An empty entry means not loaded yet: index 4 is drawn as rank 5 with the loading label and
// remembered. Once its entry arrives, a new bind fills the row and forgets the index. The player
// is recognised by index or by the entry's own mark, so the highlight also works when just one of
// them is known.
void LevelLeaderboardPopupView::BindRow(LevelLeaderboardRowView& row, int index) {
    const std::optional<LevelBoardRow> entry = _entryAt(index);
    if (!entry) {
        row.BindLoading(index + 1, index == _meIndex);
        _loadingIndices.insert(index);
        return;
    }
    row.Bind(*entry, _avatar ? _avatar(entry->IconIndex) : Sprite(), index == _meIndex || entry->IsMe);
    _loadingIndices.erase(index);
}

void LevelLeaderboardPopupView::SetCount(int count) {
    _rows.Grow(count);
}

// The highlight is decided while a row is bound, so the rows already on screen have to be bound
// again to move it.
void LevelLeaderboardPopupView::SetMeIndex(int meIndex) {
    _meIndex = meIndex;
    _rows.RebindAll();
}

// Works on a copy, because BindRow adds to and erases from _loadingIndices while the rows are
// being bound again.
void LevelLeaderboardPopupView::RefreshLoading() {
    _rows.Rebind(std::set(_loadingIndices));
}

void LevelLeaderboardPopupView::ScrollTo(int index) {
    _rows.ScrollTo(index);
}

Task<> LevelLeaderboardPopupView::PlayExitAsync(CancellationToken ct) {
    return _rows.PlayExitAsync(ct);
}

} // namespace Vostrelin
