#include "game/screens/settings/SettingsPopupView.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "game/ui/widgets/OfflineLock.h"

namespace Vostrelin {

REGISTER_COMPONENT(SettingsPopupView);

void SettingsPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f("_userIdText", _userIdText);
    f("_versionText", _versionText);
    f("_soundToggle", _soundToggle);
    f("_vibroToggle", _vibroToggle);
    f("_musicToggle", _musicToggle);
    f("_worldMapButton", _worldMapButton);
    f("_privacyPolicyButton", _privacyPolicyButton);
    f("_termsOfServiceButton", _termsOfServiceButton);
    f("_discordButton", _discordButton);
    f("_copyUserIdButton", _copyUserIdButton);
    f("_promocodeButton", _promocodeButton);
    f("_deleteAccountButton", _deleteAccountButton);
    f("_myConsentButton", _myConsentButton);
    f("_profileAvatar", _profileAvatar);
    f("_profileNickname", _profileNickname);
    f("_profileButton", _profileButton);
}

void SettingsPopupView::Construct() {
    _soundToggle->changed.Subscribe(this, [this](bool on) { SoundToggled.Raise(on); });
    _vibroToggle->changed.Subscribe(this, [this](bool on) { VibroToggled.Raise(on); });
    _musicToggle->changed.Subscribe(this, [this](bool on) { MusicToggled.Raise(on); });
    Forward(*_worldMapButton, WorldMapClicked);
    Forward(*_privacyPolicyButton, PrivacyPolicyClicked);
    Forward(*_termsOfServiceButton, TermsOfServiceClicked);
    Forward(*_discordButton, DiscordClicked);
    Forward(*_copyUserIdButton, CopyUserIdClicked);
    Forward(*_promocodeButton, PromocodeClicked);
    Forward(*_deleteAccountButton, DeleteAccountClicked);
    Forward(*_myConsentButton, MyConsentClicked);
    Forward(*_profileButton, ProfileClicked);
    OfflineLock::On(*_promocodeButton);
    OfflineLock::On(*_deleteAccountButton);
}

void SettingsPopupView::SetPromocodeInteractable(bool interactable) {
    _promocodeButton->SetInteractable(interactable);
}

void SettingsPopupView::Forward(Button& button, Event<>& event) {
    button.clicked.Subscribe(this, [&event] { event.Raise(); });
}

void SettingsPopupView::SetSoundToggle(bool isOn) {
    _soundToggle->SetOnWithoutNotify(isOn);
}

void SettingsPopupView::SetVibroToggle(bool isOn) {
    _vibroToggle->SetOnWithoutNotify(isOn);
}

void SettingsPopupView::SetMusicToggle(bool isOn) {
    _musicToggle->SetOnWithoutNotify(isOn);
}

void SettingsPopupView::SetProfile(const Sprite& avatar, const std::string& nickname) {
    _profileAvatar->SetSprite(avatar);
    _profileAvatar->SetEnabled(static_cast<bool>(avatar));
    _profileNickname->SetText("<noparse>" + nickname + "</noparse>");
}

void SettingsPopupView::SetUserInfo(const std::string& userId, const std::string& version) {
    _userIdText->SetText("User Id: " + userId);
    _versionText->SetText(version);
}

void SettingsPopupView::SetDiscordButtonVisible(bool visible) {
    _discordButton->GetNode().SetActive(visible);
    ShowLinksRowIfUsed();
}

void SettingsPopupView::SetMyConsentButtonVisible(bool visible) {
    _myConsentButton->GetNode().SetActive(visible);
    ShowLinksRowIfUsed();
}

/// The row of small buttons takes no room when all of them are hidden.
void SettingsPopupView::ShowLinksRowIfUsed() {
    const bool used = std::ranges::any_of(
        std::array{&_privacyPolicyButton, &_termsOfServiceButton, &_discordButton, &_myConsentButton},
        [](const Ref<Button>* button) { return (*button)->GetNode().IsActiveSelf(); });
    _discordButton->GetNode().Parent()->SetActive(used);
}

} // namespace Vostrelin
