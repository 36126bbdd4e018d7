/*
 * Draws the nickname and avatar popup and turns input into events, leaving validation and saving
 * to whoever subscribes. Its parts are optional, so methods test for a part before using it and a
 * layout may omit some. SetAvatars builds and reuses the cells, Select moves the highlight, and
 * SetValid and ShowError both work the error line through SetErrorLine. Showing and hiding are
 * awaitable animations.
 */
#include "game/leagues/ui/PlayerProfilePopupView.h"

#include "engine/animation/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/TextInput.h"
#include "game/leagues/ui/WeeklyLeaguesTweens.h"
#include "game/race/MultiplayerInputFilter.h"
#include "game/rules/MultiplayerSettings.h"

namespace Vostrelin {

REGISTER_COMPONENT(PlayerAvatarCellView);
REGISTER_COMPONENT(PlayerProfilePopupView);

// Registered as optional, so a layout without a badge or lock still loads and the methods below
// test for null.
void PlayerAvatarCellView::Describe(Fields& f) {
    f.Optional("_portrait", _portrait);
    f.Optional("_button", _button);
    f.Optional("_selected", _selected);
    f.Optional("_locked", _locked);
    f.Optional("_leagueBadge", _leagueBadge);
}

void PlayerAvatarCellView::Construct() {
    if (_button) _button->clicked.Subscribe(this, [this] { Clicked.Raise(); });
}

// An empty badge hides its whole node, whereas an empty portrait disables just the image
// component.
void PlayerAvatarCellView::Bind(const Sprite& portrait, bool locked, const Sprite& badge) {
    if (_portrait) {
        _portrait->SetSprite(portrait);
        _portrait->SetEnabled(static_cast<bool>(portrait));
    }
    if (_locked) _locked->SetActive(locked);
    if (_leagueBadge) {
        _leagueBadge->SetSprite(badge);
        _leagueBadge->GetNode().SetActive(static_cast<bool>(badge));
    }
}

void PlayerAvatarCellView::SetSelected(bool selected, bool popIn) {
    if (!_selected) return;
    _selected->SetActive(selected);
    if (!selected || !popIn) return;
    // An earlier pop may have been cut short with the mark partly scaled, so it is put back to
    // full size before the next one.
    _selected->SetLocalScale(Vector3(1));
    WeeklyLeaguesTweens::PopIn(*_selected, 0.35f, 2).Play();
    WeeklyLeaguesTweens::Punch(GetNode(), 0.12f, 0.3f).Play();
}

void PlayerProfilePopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f.Optional("_avatar", _avatar);
    f.Optional("_nickname", _nickname);
    f.Optional("_error", _error);
    f.Optional("_errorText", _errorText);
    f.Optional("_cellsRoot", _cellsRoot);
    f.Optional("_cellTemplate", _cellTemplate);
    f.Optional("_doneButton", _doneButton);
    f.Optional("_backdrop", _backdrop);
    f.Optional("_title", _title);
    f.Optional("_avatarRoot", _avatarRoot);
    f.Optional("_nicknameRoot", _nicknameRoot);
    f.Optional("_avatarsPanel", _avatarsPanel);
    f.Optional("_doneButtonRoot", _doneButtonRoot);
}

// Wires the widgets once, when the view is created; the button and a keyboard submit both raise
// DoneClicked, giving subscribers a single path.
void PlayerProfilePopupView::OnCreate() {
    PopupView::OnCreate();
    if (_doneButton) _doneButton->clicked.Subscribe(this, [this] { DoneClicked.Raise(); });
    if (_nickname) {
        // Our field has one keyboard and no validation of its own: the filter alone keeps other characters out.
        _nickname->characterLimit = MultiplayerSettings::NicknameMaxLength;
        _nickname->acceptsCharacter = MultiplayerInputFilter::AcceptOnlyNicknameCharacters;
        _nickname->selectAllOnFocus = true;
        _nickname->changed.Subscribe(this, [this](const std::string&) { NicknameChanged.Raise(); });
        _nickname->submitted.Subscribe(this, [this](const std::string&) { DoneClicked.Raise(); });
    }
    // Starts hidden with alpha 0, whatever state the layout was saved in.
    SetErrorLine(false);
}

// Parts are inserted at fixed times instead of being chained, so a missing one leaves the others'
// timing unchanged. The task ends with the whole sequence, not with its first part.
Task<> PlayerProfilePopupView::ShowAsync(CancellationToken ct) {
    TweenSequence sequence = WeeklyLeaguesTweens::Sequence(*this);
    if (_backdrop) sequence = sequence.Insert(0, WeeklyLeaguesTweens::FadeIn(*_backdrop, 0.3f));
    if (_title)
        sequence = sequence.Insert(0.05f, WeeklyLeaguesTweens::SlideIn(UiRect::Of(*_title), nullptr, {0, 160}, 0.5f));
    if (_avatarRoot) sequence = sequence.Insert(0.15f, WeeklyLeaguesTweens::PopIn(*_avatarRoot, 0.55f, 2));
    if (_nicknameRoot)
        sequence =
            sequence.Insert(0.3f, WeeklyLeaguesTweens::SlideIn(UiRect::Of(*_nicknameRoot), nullptr, {-220, 0}, 0.45f));
    if (_avatarsPanel) sequence = sequence.Insert(0.38f, WeeklyLeaguesTweens::PopIn(*_avatarsPanel, 0.5f, 1.2f));
    int shown = 0;
    // Hidden cells take no turn in the stagger: visible ones start at 0.55, 0.60, 0.65 and so on.
    for (const Ref<PlayerAvatarCellView>& cell : _cells)
        if (cell->GetNode().IsActiveSelf())
            sequence = sequence.Insert(0.55f + 0.05f * static_cast<float>(shown++),
                                       WeeklyLeaguesTweens::PopIn(cell->GetNode(), 0.35f, 1.7f));
    if (_doneButtonRoot) sequence = sequence.Insert(0.8f, WeeklyLeaguesTweens::PopIn(*_doneButtonRoot, 0.45f, 1.7f));
    co_await sequence.Await(ct);
}

// Without a CanvasGroup on the root there is nothing to fade, and hiding completes at once.
Task<> PlayerProfilePopupView::HideAsync(CancellationToken ct) {
    CanvasGroup* root = GetNode().Get<CanvasGroup>();
    if (!root) co_return;
    co_await WeeklyLeaguesTweens::FadeOut(*root, 0.22f).SetLink(*this).Await(ct);
}

// Reuses cells from earlier calls: going from 8 portraits to 6 hides the last two, and going back
// to 8 shows them again without creating any. Without a root or template no cells are made, yet
// the large avatar is still set.
void PlayerProfilePopupView::SetAvatars(const std::vector<Sprite>& portraits, int selected) {
    const int count = static_cast<int>(portraits.size());
    for (int i = static_cast<int>(_cells.size()); i < count && _cellsRoot && _cellTemplate; ++i) {
        const Ref<PlayerAvatarCellView> cell = Services()->Instantiate<PlayerAvatarCellView>(_cellTemplate, _cellsRoot);
        cell->GetNode().SetActive(true);
        // The index is fixed at creation, which holds because cells are appended and not
        // reordered.
        cell->Clicked.Subscribe(this, [this, i] { AvatarClicked.Raise(i); });
        _cells.push_back(cell);
    }
    for (int i = 0; i < static_cast<int>(_cells.size()); ++i) {
        PlayerAvatarCellView& cell = *_cells[static_cast<size_t>(i)];
        cell.GetNode().SetActive(i < count);
        if (i < count) cell.Bind(portraits[static_cast<size_t>(i)], false, {});
    }
    _selected = -1;
    // A selection outside the list gives an empty sprite, and no cell matches it, so none is
    // highlighted.
    const bool inside = selected >= 0 && selected < count;
    Select(selected, inside ? portraits[static_cast<size_t>(selected)] : Sprite(), false);
}

void PlayerProfilePopupView::Select(int index, const Sprite& portrait, bool animated) {
    // Compared before _selected is overwritten below; choosing the same avatar again then pops no
    // cell.
    const bool popIn = animated && index != _selected;
    for (int i = 0; i < static_cast<int>(_cells.size()); ++i)
        _cells[static_cast<size_t>(i)]->SetSelected(i == index, popIn);
    _selected = index;
    if (_avatar) {
        _avatar->SetSprite(portrait);
        _avatar->SetEnabled(static_cast<bool>(portrait));
    }
    if (animated && _avatarRoot) WeeklyLeaguesTweens::Punch(*_avatarRoot, 0.12f, 0.4f).Play();
}

// Raises no NicknameChanged, so the caller has to validate the new text itself. An error about the
// previous text is hidden.
void PlayerProfilePopupView::SetNickname(std::string_view text) {
    if (_nickname) _nickname->SetTextWithoutNotify(std::string(text));
    SetErrorLine(false);
}

// A view without the field reads as an empty nickname.
std::string PlayerProfilePopupView::Nickname() const {
    return _nickname ? _nickname->GetText() : std::string();
}

// Validity and message are separate: an empty field is passed as invalid with no error, which
// disables Done and hides the line.
void PlayerProfilePopupView::SetValid(bool valid, std::string_view error) {
    if (_doneButton) _doneButton->SetInteractable(valid);
    if (!error.empty() && _errorText) _errorText->SetText(std::string(error));
    // Leaves a line that is already in the wanted state alone, so typing does not restart its
    // fade.
    if (!_error || _error->GetNode().IsActiveSelf() == !error.empty()) return;
    SetErrorLine(!error.empty());
}

// Goes straight to SetErrorLine, so a refused Done replays the fade and shakes the field even if
// the message was already up.
void PlayerProfilePopupView::ShowError(bool shown) {
    SetErrorLine(shown);
    if (shown && _nicknameRoot) WeeklyLeaguesTweens::Shake(*_nicknameRoot).Play();
}

void PlayerProfilePopupView::SetErrorLine(bool shown) {
    if (!_error) return;
    // Stops a fade in progress, which could otherwise keep raising the alpha of a line just
    // hidden.
    Tweens::Kill(*_error);
    _error->GetNode().SetActive(shown);
    if (shown)
        WeeklyLeaguesTweens::FadeIn(*_error, 0.2f).SetLink(*this).Play();
    else
        _error->SetAlpha(0);
}

void PlayerProfilePopupView::FocusNickname() {
    // The wait runs detached so the caller is not held up, and the destroy token ends it with the
    // view.
    if (_nickname) FocusWhenOpenAsync(_nickname, DestroyToken()).Forget();
}

// The field may not accept input yet, so this waits until it does. The wait also ends if the field
// is gone or inactive, which is why it is tested again before focusing. It is passed by value
// because the task outlives the call that started it.
Task<> PlayerProfilePopupView::FocusWhenOpenAsync(Ref<TextInput> field, CancellationToken ct) {
    co_await WaitUntil([field] { return !field || !field->GetNode().IsActive() || field->IsInteractable(); }, ct);
    if (field && field->IsInteractable()) field->Focus();
}

} // namespace Vostrelin
