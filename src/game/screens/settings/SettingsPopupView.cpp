/*
 * Holds the controls of the settings popup and turns their input into events of the view, so its
 * user needs no access to the toggles and buttons. Construct wires the controls to the events, and
 * the setters carry state the other way, from the caller to the screen. Parts registered as
 * optional are tested before use; the others are used directly and have to be present in the
 * layout.
 */
#include "game/screens/settings/SettingsPopupView.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "game/ui/widgets/OfflineLock.h"

namespace Vostrelin {

REGISTER_COMPONENT(SettingsPopupView);

void SettingsPopupView::Describe(Fields& f) {
    AnimatedPopupView::Describe(f);
    f.Optional("_userIdText", _userIdText);
    f.Optional("_versionText", _versionText);
    f("_soundToggle", _soundToggle);
    f("_vibroToggle", _vibroToggle);
    f("_musicToggle", _musicToggle);
    f.Optional("_worldMapButton", _worldMapButton);
    f("_privacyPolicyButton", _privacyPolicyButton);
    f("_termsOfServiceButton", _termsOfServiceButton);
    f.Optional("_discordButton", _discordButton);
    f.Optional("_copyUserIdButton", _copyUserIdButton);
    f.Optional("_promocodeButton", _promocodeButton);
    f("_deleteAccountButton", _deleteAccountButton);
    f("_myConsentButton", _myConsentButton);
    f.Optional("_profileAvatar", _profileAvatar);
    f.Optional("_profileNickname", _profileNickname);
    f.Optional("_profileButton", _profileButton);
}

void SettingsPopupView::Construct() {
    _soundToggle->changed.Subscribe(this, [this](bool on) { SoundToggled.Raise(on); });
    _vibroToggle->changed.Subscribe(this, [this](bool on) { VibroToggled.Raise(on); });
    _musicToggle->changed.Subscribe(this, [this](bool on) { MusicToggled.Raise(on); });
    // Optional buttons arrive here as null when the layout lacks them, and Forward skips those.
    Forward(_worldMapButton.Get(), WorldMapClicked);
    Forward(_privacyPolicyButton.Get(), PrivacyPolicyClicked);
    Forward(_termsOfServiceButton.Get(), TermsOfServiceClicked);
    Forward(_discordButton.Get(), DiscordClicked);
    Forward(_copyUserIdButton.Get(), CopyUserIdClicked);
    Forward(_promocodeButton.Get(), PromocodeClicked);
    Forward(_deleteAccountButton.Get(), DeleteAccountClicked);
    Forward(_myConsentButton.Get(), MyConsentClicked);
    Forward(_profileButton.Get(), ProfileClicked);
    if (_promocodeButton) OfflineLock::On(*_promocodeButton);
    OfflineLock::On(*_deleteAccountButton);
}

void SettingsPopupView::SetPromocodeInteractable(bool interactable) {
    if (_promocodeButton) _promocodeButton->SetInteractable(interactable);
}

/// Missing buttons are passed over.
void SettingsPopupView::Forward(Button* button, Event<>& event) {
    // The handler keeps a reference to the event, so the event must live as long as the
    // subscription; the callers pass members of this view.
    if (button) button->clicked.Subscribe(this, [&event] { event.Raise(); });
}

void SettingsPopupView::SetSoundToggle(bool isOn) {
    // A plain set would run the handler from Construct and raise SoundToggled as if the player had
    // tapped; the other two switches follow the same rule.
    _soundToggle->SetOnWithoutNotify(isOn);
}

void SettingsPopupView::SetVibroToggle(bool isOn) {
    _vibroToggle->SetOnWithoutNotify(isOn);
}

void SettingsPopupView::SetMusicToggle(bool isOn) {
    _musicToggle->SetOnWithoutNotify(isOn);
}

void SettingsPopupView::SetProfile(const Sprite& avatar, const std::string& nickname) {
    if (_profileAvatar) {
        _profileAvatar->SetSprite(avatar);
        // Without a sprite the image is switched off instead of being drawn empty.
        _profileAvatar->SetEnabled(static_cast<bool>(avatar));
    }
    if (_profileNickname) _profileNickname->SetText("<noparse>" + nickname + "</noparse>");
}

void SettingsPopupView::SetUserInfo(const std::string& userId, const std::string& version) {
    if (_userIdText) _userIdText->SetText("User Id: " + userId);
    if (_versionText) _versionText->SetText(version);
}

void SettingsPopupView::SetDiscordButtonVisible(bool visible) {
    if (!_discordButton) return;
    _discordButton->GetNode().SetActive(visible);
    // Each change to a button's visibility has to be followed by this, or the row would keep its
    // old state.
    ShowLinksRowIfUsed();
}

void SettingsPopupView::SetMyConsentButtonVisible(bool visible) {
    _myConsentButton->GetNode().SetActive(visible);
    ShowLinksRowIfUsed();
}

/// The row of small buttons takes no room when all of them are hidden.
void SettingsPopupView::ShowLinksRowIfUsed() {
    // Looks at each button's own active flag, not at whether it is visible on screen: inside a
    // hidden row no button is visible, so the row could never come back. A missing button counts
    // as hidden.
    const bool used = std::ranges::any_of(
        std::array{&_privacyPolicyButton, &_termsOfServiceButton, &_discordButton, &_myConsentButton},
        [](const Ref<Button>* button) { return *button && (*button)->GetNode().IsActiveSelf(); });
    // The row is found as the consent button's parent, so that button has to stay a direct child
    // of the row.
    _myConsentButton->GetNode().Parent()->SetActive(used);
}

} // namespace Vostrelin
