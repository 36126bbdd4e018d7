#include "game/screens/settings/SettingsPopupController.h"

#include "engine/platform/Application.h"
#include "game/analytics/AnalyticsService.h"
#include "game/backend/account/DeleteAccountPopupController.h"
#include "game/backend/promo/PromoCodeEnterPopupController.h"
#include "game/backend/promo/PromoCodesService.h"
#include "game/config/IRemoteConfigProvider.h"
#include "game/device/audio/AudioService.h"
#include "game/device/user/UserService.h"
#include "game/leagues/ui/PlayerProfilePopupController.h"
#include "game/levels/map/ChapterMapPopupController.h"
#include "game/race/MultiplayerService.h"
#include "game/screens/settings/SettingsPopupView.h"
#include "game/ui/popups/PopupService.h"
#include "sdk/ads/IAdSdk.h"

namespace Vostrelin {

REGISTER_COMPONENT(SettingsPopupController);

Task<> SettingsPopupController::OnShow(CancellationToken) {
    auto& view = GetView<SettingsPopupView>();
    BindSwitches(view);
    BindLinks(view);
    BindAccount(view);
    BindConsent(view);
    view.WorldMapClicked.Subscribe(this, [this] { _popups->ShowModal<ChapterMapPopupController>(); });
    BindProfile(view);
    return {};
}

void SettingsPopupController::BindProfile(SettingsPopupView& view) {
    RefreshProfile();
    Services()->Resolve<MultiplayerService>().OnIdentityChanged.Subscribe(this,
                                                                          &SettingsPopupController::RefreshProfile);
    view.ProfileClicked.Subscribe(
        this, [this] { StandAsideAsync(_popups->ShowModal<PlayerProfilePopupController>()).Forget(); });
}

void SettingsPopupController::RefreshProfile() {
    auto& profile = Services()->Resolve<MultiplayerService>();
    GetView<SettingsPopupView>().SetProfile(profile.Icon(profile.IconIndex()), profile.Nickname());
}

void SettingsPopupController::OnPromoRedeemed() {
    Close();
    Services()->Resolve<PromoCodesService>().DeliverPendingWhenIdleAsync().Forget();
}

void SettingsPopupController::BindSwitches(SettingsPopupView& view) {
    view.SetSoundToggle(_audio->IsSoundEnabled());
    view.SetVibroToggle(_audio->IsVibroEnabled());
    view.SetMusicToggle(_audio->IsMusicEnabled());
    view.SoundToggled.Subscribe(_audio.Get(), &AudioService::SetSoundEnabled);
    view.VibroToggled.Subscribe(_audio.Get(), &AudioService::SetVibroEnabled);
    view.MusicToggled.Subscribe(_audio.Get(), &AudioService::SetMusicEnabled);
}

void SettingsPopupController::BindLinks(SettingsPopupView& view) {
    _projectLinks = Services()
                        ->Resolve<IRemoteConfigProvider>()
                        .TryGetRemoteConfig<ProjectLinksConfig>(ProjectLinksConfigKey)
                        .value_or(ProjectLinksConfig{});
    view.SetDiscordButtonVisible(_projectLinks.IsSupportLinkEnabled && !_projectLinks.SupportUrl.empty());
    const auto opens = [](const std::string& url) {
        return [url] {
            if (!url.empty()) Application::Current().OpenUrl(url);
        };
    };
    view.PrivacyPolicyClicked.Subscribe(this, opens(_projectLinks.PrivacyPolicyUrl));
    view.TermsOfServiceClicked.Subscribe(this, opens(_projectLinks.TermsOfServiceUrl));
    view.DiscordClicked.Subscribe(this, opens(_projectLinks.SupportUrl));
}

void SettingsPopupController::BindAccount(SettingsPopupView& view) {
    const std::string userId = Services()->Resolve<UserService>().UserId();
    view.SetUserInfo(userId, Application::Version());
    view.CopyUserIdClicked.Subscribe(this, [userId] { Application::Current().SetClipboard(userId); });
    view.DeleteAccountClicked.Subscribe(this, [this] {
        Close();
        _popups->ShowScheduled<DeleteAccountPopupController>();
    });

    auto& promoCodes = Services()->Resolve<PromoCodesService>();
    view.SetPromocodeInteractable(promoCodes.IsEnabled());
    view.PromocodeClicked.Subscribe(
        this, [this] { StandAsideAsync(_popups->ShowModal<PromoCodeEnterPopupController>()).Forget(); });
    promoCodes.OnRedeemSucceeded.Subscribe(this, &SettingsPopupController::OnPromoRedeemed);
}

/// Only a player whom the ad service may ask for consent, and who has a form to answer, is offered it again.
void SettingsPopupController::BindConsent(SettingsPopupView& view) {
    auto& sdk = Services()->Resolve<Sdk::IAdSdk>();
    const bool asks = sdk.Configuration().geography != Sdk::ConsentGeography::Other;
    view.SetMyConsentButtonVisible(asks && sdk.HasConsentPlatform());
    view.MyConsentClicked.Subscribe(this, [&sdk, &analytics = Services()->Resolve<AnalyticsService>()] {
        analytics.TrySendEvent("cmp_opened_from_settings");
        sdk.ShowConsentFormToExistingUser([&analytics](std::optional<std::string> error) {
            analytics.TrySendEvent("cmp_closed_from_settings", {{"cmpError", error}});
        });
    });
}

} // namespace Vostrelin
