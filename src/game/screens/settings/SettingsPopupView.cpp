#include "game/screens/settings/SettingsPopupView.h"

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
    OfflineLock::On(*_promocodeButton);
    OfflineLock::On(*_deleteAccountButton);
}

void SettingsPopupView::SetPromocodeInteractable(bool interactable) {
    _promocodeButton->SetInteractable(interactable);
}

void SettingsPopupView::Forward(Button& button, Event<>& event) {
    button.clicked.Subscribe(this, [&event] { event.Raise(); });
}

void SettingsPopupView::SetToggles(bool sound, bool vibro, bool music) {
    _soundToggle->SetOnWithoutNotify(sound);
    _vibroToggle->SetOnWithoutNotify(vibro);
    _musicToggle->SetOnWithoutNotify(music);
}

void SettingsPopupView::SetUserInfo(const std::string& userId, const std::string& version) {
    _userIdText->SetText("User Id: " + userId);
    _versionText->SetText(version);
}

void SettingsPopupView::SetLinksVisible(bool privacyPolicy, bool termsOfService, bool support) {
    _privacyPolicyButton->GetNode().SetActive(privacyPolicy);
    _termsOfServiceButton->GetNode().SetActive(termsOfService);
    _discordButton->GetNode().SetActive(support);
    _discordButton->GetNode().Parent()->SetActive(privacyPolicy || termsOfService || support);
}

} // namespace Vostrelin
