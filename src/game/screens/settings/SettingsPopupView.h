#pragma once

#include "engine/ui/Sprite.h"
#include "game/ui/popups/AnimatedPopupView.h"

namespace Engine {
class Image;
class Text;
class Toggle;
} // namespace Engine

namespace Vostrelin {

/// The settings' switches and buttons, each with its event.
class SettingsPopupView final : public AnimatedPopupView {
public:
    /// Raises no event.
    /// Each sets its switch without raising the switch's event.
    void SetSoundToggle(bool isOn);
    void SetVibroToggle(bool isOn);
    void SetMusicToggle(bool isOn);
    void SetUserInfo(const std::string& userId, const std::string& version);
    /// The support link's button; the privacy and terms buttons always show.
    void SetDiscordButtonVisible(bool visible);
    void SetPromocodeInteractable(bool interactable);
    void SetMyConsentButtonVisible(bool visible);
    /// The racer's avatar and nickname, as the leagues show them.
    void SetProfile(const Sprite& avatar, const std::string& nickname);

    Event<bool> SoundToggled;
    Event<bool> VibroToggled;
    Event<bool> MusicToggled;
    Event<> WorldMapClicked;
    Event<> PrivacyPolicyClicked;
    Event<> TermsOfServiceClicked;
    Event<> DiscordClicked;
    Event<> CopyUserIdClicked;
    Event<> PromocodeClicked;
    Event<> DeleteAccountClicked;
    Event<> MyConsentClicked;
    Event<> ProfileClicked;

    void Describe(Fields& f) override;

private:
    void Construct() override;
    void Forward(Button* button, Event<>& event);
    void ShowLinksRowIfUsed();

    Ref<Text> _userIdText;
    Ref<Text> _versionText;
    Ref<Toggle> _soundToggle;
    Ref<Toggle> _vibroToggle;
    Ref<Toggle> _musicToggle;
    Ref<Button> _worldMapButton;
    Ref<Button> _privacyPolicyButton;
    Ref<Button> _termsOfServiceButton;
    Ref<Button> _discordButton;
    Ref<Button> _copyUserIdButton;
    Ref<Button> _promocodeButton;
    Ref<Button> _deleteAccountButton;
    Ref<Button> _myConsentButton;
    Ref<Image> _profileAvatar;
    Ref<Text> _profileNickname;
    Ref<Button> _profileButton;
};

} // namespace Vostrelin
