/*
 * Runs the nickname and avatar popup through a separate view, which raises events while this class
 * decides and saves. OnShow fills the view from the multiplayer profile and then subscribes; edits
 * go through Validate, avatar taps change just the pending choice, and HandleDone writes both to
 * the profile. Closing without Done therefore leaves the profile as it was.
 */
#include "game/leagues/ui/PlayerProfilePopup.h"

#include "engine/core/Strings.h"
#include "engine/platform/Preferences.h"
#include "game/analytics/AnalyticsService.h"
#include "game/common/text/NicknameValidator.h"
#include "game/leagues/WeeklyLeaguesService.h"
#include "game/leagues/ui/PlayerProfilePopupView.h"
#include "game/race/MultiplayerInputFilter.h"
#include "game/race/MultiplayerService.h"
#include "game/rules/MultiplayerSettings.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

class LobbyState;

REGISTER_COMPONENT(PlayerProfilePopup);

// The answer is read again after the popup closes, since it can close with nothing saved. The
// profile is held by reference across that wait and must outlive it.
Task<bool> PlayerProfilePopup::EnsureNicknameAsync(PopupService& popups, MultiplayerService& profile) {
    if (profile.HasChosenNickname()) co_return true;
    co_await popups.ShowScheduled<PlayerProfilePopup>(PopupShowData().AddAllowedState<LobbyState>()).Closed();
    co_return profile.HasChosenNickname();
}

Task<> PlayerProfilePopup::OnShow(CancellationToken) {
    const Ref<PlayerProfilePopupView> view = FindView<PlayerProfilePopupView>();
    if (!view) return {};
    MultiplayerService& profile = *_profile;
    // Starting from the saved icon makes HandleDone report an avatar change only if the final pick
    // differs from it.
    _selected = profile.IconIndex();
    _blocked = false;
    _portraits.clear();
    for (int i = 0; i < profile.IconCount(); ++i)
        _portraits.push_back(profile.Icon(i));
    view->SetAvatars(_portraits, _selected);
    // A player who has not chosen yet starts from a suggestion rather than the avatar's preset, the same each time.
    view->SetNickname(profile.HasChosenNickname() ? profile.Nickname() : profile.SuggestedNickname());
    // Setting the text raises no change event, so the button and error line get their first state
    // from this call.
    Validate();
    view->NicknameChanged.Subscribe(this, [this] { Validate(); });
    view->AvatarClicked.Subscribe(this, &PlayerProfilePopup::HandleAvatar);
    view->DoneClicked.Subscribe(this, &PlayerProfilePopup::HandleDone);
    return {};
}

// The field takes focus just for a player without a chosen nickname; others may have come for the
// avatar.
Task<> PlayerProfilePopup::OnPostShow(CancellationToken) {
    const Ref<PlayerProfilePopupView> view = FindView<PlayerProfilePopupView>();
    if (view && !_profile->HasChosenNickname()) view->FocusNickname();
    return {};
}

// Undoes the subscriptions of OnShow, so that showing the popup again does not run a handler
// twice.
Task<> PlayerProfilePopup::OnHide(CancellationToken) {
    if (const Ref<PlayerProfilePopupView> view = FindView<PlayerProfilePopupView>()) {
        view->NicknameChanged.Unsubscribe(this);
        view->AvatarClicked.Unsubscribe(this);
        view->DoneClicked.Unsubscribe(this);
    }
    return {};
}

// Besides returning the sanitized nickname, it updates the view's button and error line and may
// set _blocked, so calling it is not a pure check.
std::optional<std::string> PlayerProfilePopup::Validate() {
    PlayerProfilePopupView& view = GetView<PlayerProfilePopupView>();
    const std::string nickname = MultiplayerSettings::SanitizeNickname(view.Nickname());
    // The nickname already in the profile passes without the filter, which lets a player change
    // the avatar alone.
    if (!nickname.empty() && nickname == _profile->Nickname()) {
        view.SetValid(true, {});
        return nickname;
    }
    // Decoded first so that a character of several UTF-8 bytes is tested as one character, not
    // byte by byte.
    const std::u32string characters = Strings::Decode(nickname);
    const bool charactersOk = std::ranges::all_of(characters, MultiplayerInputFilter::IsNicknameCharacter);
    const bool allowed = NicknameValidator::IsAllowed(nickname);
    // Stays set after the text is corrected, until the next OnShow: a refused name followed by a
    // good one still reports blocked as true.
    if (!nickname.empty() && !allowed) _blocked = true;
    const bool valid = charactersOk && allowed && !nickname.empty();
    // An empty field disables Done without a message. Wrong characters are named before the
    // filter's verdict, so a nickname failing both shows WrongCharactersText.
    view.SetValid(valid, nickname.empty() ? std::string_view()
                         : !charactersOk  ? WrongCharactersText
                         : !allowed       ? BadNicknameText
                                          : std::string_view());
    if (!valid) return std::nullopt;
    return nickname;
}

// Changes the pending choice and the picture; the profile is untouched until Done. An index
// outside the portraits shows an empty sprite.
void PlayerProfilePopup::HandleAvatar(int index) {
    _selected = index;
    const bool inside = index >= 0 && index < static_cast<int>(_portraits.size());
    GetView<PlayerProfilePopupView>().Select(index, inside ? _portraits[static_cast<size_t>(index)] : Sprite(), true);
}

// Validates again because submitting from the keyboard arrives here as well, whatever state the
// button is in.
void PlayerProfilePopup::HandleDone() {
    const std::optional<std::string> nickname = Validate();
    if (!nickname) {
        GetView<PlayerProfilePopupView>().ShowError(true);
        return;
    }
    MultiplayerService& profile = *_profile;
    // Both comparisons, and the preset flag sent below, are read before the batch changes the
    // profile; afterwards they would describe the new values.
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
    // Closing comes after the commit, so EnsureNicknameAsync wakes to the saved choice.
    Close();
}

} // namespace Vostrelin
