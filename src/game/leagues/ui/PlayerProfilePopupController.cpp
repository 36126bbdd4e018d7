/*
 * Runs the nickname and avatar popup with its own widgets, from the entrance animation to saving
 * the profile. OnShow prepares the avatar cells and the field, applies the current profile, then
 * subscribes and starts the animation. Typing goes through Validate, which drives the button and
 * error line; a tapped cell goes through Select, which holds the choice in _selected. HandleDone
 * validates once more and writes nickname and avatar in one batch.
 */
#include "game/leagues/ui/PlayerProfilePopupController.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/core/Strings.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/TextInput.h"
#include "game/analytics/AnalyticsService.h"
#include "game/common/text/NicknameValidator.h"
#include "game/leagues/WeeklyLeaguesService.h"
#include "game/leagues/ui/WeeklyLeaguesTweens.h"
#include "game/race/MultiplayerInputFilter.h"
#include "game/race/MultiplayerService.h"
#include "game/rules/MultiplayerSettings.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

class LobbyState;

REGISTER_COMPONENT(PlayerAvatarCellView);
REGISTER_COMPONENT(PlayerProfilePopupController);

void PlayerAvatarCellView::Describe(Fields& f) {
    f("_portrait", _portrait);
    f("_button", _button);
    f("_selected", _selected);
}

// The cell does not know its own position; the popup adds it in the handler it subscribes to
// Clicked.
void PlayerAvatarCellView::Construct() {
    _button->clicked.Subscribe(this, [this] { Clicked.Raise(); });
}

// With no portrait the image is switched off rather than left drawing an empty sprite.
void PlayerAvatarCellView::Bind(const Sprite& portrait) {
    _portrait->SetSprite(portrait);
    _portrait->SetEnabled(static_cast<bool>(portrait));
}

// The active state must be read before SetActive changes it. That way a cell pops when it becomes
// selected, and tapping the selected cell again does not replay it.
void PlayerAvatarCellView::SetSelected(bool selected, bool animated) {
    const bool popsIn = selected && animated && !_selected->IsActiveSelf();
    _selected->SetActive(selected);
    if (!popsIn) return;
    WeeklyLeaguesTweens::PopIn(*_selected, 0.35f, 2).Play();
    WeeklyLeaguesTweens::Punch(GetNode(), 0.12f, 0.3f).Play();
}

// Scheduled for the lobby state and awaited until closed; the second check tells a saved nickname
// from a popup that was dismissed.
Task<bool> PlayerProfilePopupController::EnsureNicknameAsync(PopupService& popups, MultiplayerService& profile) {
    if (profile.HasChosenNickname()) co_return true;
    co_await popups.ShowScheduled<PlayerProfilePopupController>(PopupShowData().AddAllowedState<LobbyState>()).Closed();
    co_return profile.HasChosenNickname();
}

void PlayerProfilePopupController::Describe(Fields& f) {
    PopupController::Describe(f);
    f("_avatar", _avatar);
    f("_avatarRoot", _avatarRoot);
    f("_nickname", _nickname);
    f("_nicknameRoot", _nicknameRoot);
    f("_error", _error);
    f("_errorText", _errorText);
    f("_title", _title);
    f("_cellsRoot", _cellsRoot);
    f("_cellTemplate", _cellTemplate);
    f("_doneButton", _doneButton);
}

Task<> PlayerProfilePopupController::OnShow(CancellationToken) {
    _blocked = false;
    _nickname->characterLimit = MultiplayerSettings::NicknameMaxLength;
    _nickname->acceptsCharacter = MultiplayerInputFilter::AcceptOnlyNicknameCharacters;
    const int count = _profile->IconCount();
    // Cells are kept between showings and just the shortfall is created: with 6 cells and 8 icons,
    // i runs over 6 and 7. The handler captures i by value, so a cell must keep its place in
    // _cells.
    for (int i = static_cast<int>(_cells.size()); i < count; ++i) {
        const Ref<PlayerAvatarCellView> cell = Services()->Instantiate<PlayerAvatarCellView>(_cellTemplate, _cellsRoot);
        cell->Clicked.Subscribe(this, [this, i] { Select(i, true); });
        _cells.push_back(cell);
    }
    for (int i = 0; i < static_cast<int>(_cells.size()); ++i) {
        // After the icon count has shrunk, cells beyond it are hidden, not destroyed.
        _cells[static_cast<size_t>(i)]->GetNode().SetActive(i < count);
        _cells[static_cast<size_t>(i)]->Bind(_profile->Icon(i));
    }
    // Forgets the choice of an earlier showing before the profile's icon is applied without
    // animation.
    _selected = -1;
    Select(_profile->IconIndex(), false);
    // A player who has not chosen yet starts from a suggestion rather than the avatar's preset, the same each time.
    _nickname->SetTextWithoutNotify(_profile->HasChosenNickname() ? _profile->Nickname()
                                                                  : _profile->SuggestedNickname());
    // SetError compares against the line's active state, so the line is put into a known hidden
    // state before the first Validate.
    _error->GetNode().SetActive(false);
    // The text was set without notification, so the first check has to be made by hand.
    Validate();
    _nickname->changed.Subscribe(this, [this](const std::string&) { Validate(); });
    // Submitting from the keyboard takes the same path as the button.
    _nickname->submitted.Subscribe(this, [this](const std::string&) { HandleDone(); });
    _doneButton->clicked.Subscribe(this, &PlayerProfilePopupController::HandleDone);
    // Left to run by itself so that OnShow finishes at once; the token ends it when the popup is
    // destroyed.
    PlayShowAsync(DestroyToken()).Forget();
    return {};
}

Task<> PlayerProfilePopupController::PlayShowAsync(CancellationToken ct) {
    // The field slides inside its row, which the body's layout keeps in place.
    TweenSequence sequence =
        WeeklyLeaguesTweens::Sequence(*this)
            .Insert(0.05f, WeeklyLeaguesTweens::SlideIn(UiRect::Of(*_title), nullptr, {0, 160}, 0.5f))
            .Insert(0.15f, WeeklyLeaguesTweens::PopIn(*_avatarRoot, 0.55f, 2))
            .Insert(0.3f, WeeklyLeaguesTweens::SlideIn(UiRect::Of(_nickname->GetNode()), nullptr, {-220, 0}, 0.45f))
            .Insert(0.38f, WeeklyLeaguesTweens::PopIn(*_cellsRoot, 0.5f, 1.2f))
            .Insert(0.8f, WeeklyLeaguesTweens::PopIn(_doneButton->GetNode(), 0.45f, 1.7f));
    int shown = 0;
    // Counts visible cells only, so hidden ones leave no gap. They start 0.05 s apart: the first
    // at 0.55, the third at 0.65.
    for (const Ref<PlayerAvatarCellView>& cell : _cells)
        if (cell->GetNode().IsActiveSelf())
            sequence = sequence.Insert(0.55f + 0.05f * static_cast<float>(shown++),
                                       WeeklyLeaguesTweens::PopIn(cell->GetNode(), 0.35f, 1.7f));
    co_await sequence.Await(ct);
}

Task<> PlayerProfilePopupController::OnPostShow(CancellationToken) {
    if (!_profile->HasChosenNickname()) _nickname->Focus();
    return {};
}

// Sets the button and the error line as well as returning the nickname, and is called for the
// first state, on edits and on Done.
std::optional<std::string> PlayerProfilePopupController::Validate() {
    const std::string nickname = MultiplayerSettings::SanitizeNickname(_nickname->GetText());
    // The saved nickname is accepted as it is, ahead of the character test and the filter, so an
    // avatar change is not held up by them.
    if (!nickname.empty() && nickname == _profile->Nickname()) {
        _doneButton->SetInteractable(true);
        SetError({});
        return nickname;
    }
    // The test needs whole characters, and one character can take several bytes in UTF-8.
    const std::u32string characters = Strings::Decode(nickname);
    const bool charactersOk = std::ranges::all_of(characters, MultiplayerInputFilter::IsNicknameCharacter);
    const bool allowed = NicknameValidator::IsAllowed(nickname);
    // Records that the filter refused something during this showing; later valid text does not
    // clear it, and HandleDone sends it with the events.
    if (!nickname.empty() && !allowed) _blocked = true;
    const bool valid = charactersOk && allowed && !nickname.empty();
    _doneButton->SetInteractable(valid);
    // The first match wins: empty text gives no message although Done is disabled, then wrong
    // characters, then the filter.
    SetError(nickname.empty() ? std::string_view()
             : !charactersOk  ? WrongCharactersText
             : !allowed       ? BadNicknameText
                              : std::string_view());
    if (!valid) return std::nullopt;
    return nickname;
}

// An empty error hides the line but leaves its old text, so the words don't vanish ahead of it.
void PlayerProfilePopupController::SetError(std::string_view error) {
    if (!error.empty()) _errorText->SetText(std::string(error));
    // With the line already in the wanted state there is nothing to do; otherwise the fade would
    // start over with each typed character.
    if (_error->GetNode().IsActiveSelf() == !error.empty()) return;
    ShowErrorLine(!error.empty());
}

// A fade still running is killed first, or it could go on changing the alpha set here. Hiding is
// immediate and leaves alpha at 0.
void PlayerProfilePopupController::ShowErrorLine(bool shown) {
    Tweens::Kill(*_error);
    _error->GetNode().SetActive(shown);
    if (shown)
        WeeklyLeaguesTweens::FadeIn(*_error, 0.2f).SetLink(*this).Play();
    else
        _error->SetAlpha(0);
}

// Skips SetError's state test, so the fade replays on a refused Done even when the line is already
// visible.
void PlayerProfilePopupController::ShowError() {
    ShowErrorLine(true);
    WeeklyLeaguesTweens::Shake(*_nicknameRoot).Play();
}

// Goes through all cells so that the old highlight is cleared along with setting the new one.
// Tapping the current avatar again animates no cell, but the large avatar still punches.
void PlayerProfilePopupController::Select(int index, bool animated) {
    const int previous = std::exchange(_selected, index);
    for (int i = 0; i < static_cast<int>(_cells.size()); ++i)
        _cells[static_cast<size_t>(i)]->SetSelected(i == index, animated && index != previous);
    _avatar->SetSprite(_profile->Icon(index));
    if (animated) WeeklyLeaguesTweens::Punch(*_avatarRoot, 0.12f, 0.4f).Play();
}

// The keyboard can submit while the button is disabled, hence the fresh Validate and the visible
// refusal.
void PlayerProfilePopupController::HandleDone() {
    const std::optional<std::string> nickname = Validate();
    if (!nickname) {
        ShowError();
        return;
    }
    MultiplayerService& profile = *_profile;
    // The differences are taken before saving, while the profile still holds the old values;
    // was_preset depends on the same order.
    const bool nicknameChanged = *nickname != profile.Nickname();
    const bool avatarChanged = _selected != profile.IconIndex();
    if (nicknameChanged)
        _analytics->TrySendEvent("mp_nickname_changed",
                                 {{"was_preset", profile.HasPresetNickname()}, {"blocked", _blocked}});
    _leagues->SendEvent(
        "weekly_league_profile_saved",
        {{"nickname_changed", nicknameChanged}, {"avatar_changed", avatarChanged}, {"blocked", _blocked}});
    {
        // The racer is saved whole or not at all. Chosen first, so that the new avatar does not rename the player to
        // its preset.
        Preferences::Batch batch;
        profile.MarkNicknameChosen();
        if (avatarChanged) profile.SetIconIndex(_selected);
        profile.SetNickname(*nickname);
        batch.Commit();
    }
    // Whoever awaits the popup's closing reads the profile next, so the batch is committed first.
    Close();
}

} // namespace Vostrelin
