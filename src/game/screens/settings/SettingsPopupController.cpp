/*
 * Links the settings popup's view to the services behind it. Each showing loads the project links,
 * fills the view with the current state and then subscribes to the view's events and to news from
 * the multiplayer and promo code services; hiding takes the subscriptions back. The switches write
 * straight to the audio service, while the buttons open links or other popups, copy the user id or
 * bring up the consent form. The links have to be loaded before the view is filled or subscribed,
 * as both steps read them.
 */
#include "game/screens/settings/SettingsPopupController.h"

#include "engine/platform/Application.h"
#include "game/analytics/AnalyticsService.h"
#include "game/backend/account/DeleteAccountPopupController.h"
#include "game/backend/promo/PromoCodeEnterPopupController.h"
#include "game/backend/promo/PromoCodesService.h"
#include "game/config/IRemoteConfigProvider.h"
#include "game/device/audio/AudioService.h"
#include "game/device/user/UserService.h"
#include "game/leagues/ui/PlayerProfilePopup.h"
#include "game/levels/map/ChapterMapPopupController.h"
#include "game/race/MultiplayerService.h"
#include "game/screens/settings/SettingsPopupView.h"
#include "game/ui/popups/PopupService.h"
#include "sdk/ads/IAdSdk.h"

namespace Vostrelin {

REGISTER_COMPONENT(SettingsPopupController);

Task<> SettingsPopupController::OnShow(CancellationToken) {
    // A missing config gives a default one, so links kept from an earlier showing don't live on.
    _projectLinks = Services()
                        ->Resolve<IRemoteConfigProvider>()
                        .TryGetRemoteConfig<ProjectLinksConfig>(ProjectLinksConfigKey)
                        .value_or(ProjectLinksConfig{});
    const Ref<SettingsPopupView> view = FindView<SettingsPopupView>();
    // Without a view nothing is filled or subscribed.
    if (!view) return {};
    // Filled before subscribing, so the handlers are attached to a view that already shows the
    // current state.
    Fill(*view);
    Subscribe(*view);
    return {};
}

Task<> SettingsPopupController::OnHide(CancellationToken) {
    const Ref<SettingsPopupView> view = FindView<SettingsPopupView>();
    if (!view) return {};
    for (Event<bool>* toggled : {&view->SoundToggled, &view->VibroToggled, &view->MusicToggled})
        toggled->Unsubscribe(this);
    // Has to list every click event that Subscribe uses. One left out would keep its handler after
    // hiding, and the next showing would subscribe to it again.
    for (Event<>* clicked : {&view->DeleteAccountClicked, &view->MyConsentClicked, &view->PrivacyPolicyClicked,
                             &view->TermsOfServiceClicked, &view->PromocodeClicked, &view->WorldMapClicked,
                             &view->DiscordClicked, &view->CopyUserIdClicked, &view->ProfileClicked})
        clicked->Unsubscribe(this);
    Services()->Resolve<MultiplayerService>().OnIdentityChanged.Unsubscribe(this,
                                                                            &SettingsPopupController::RefreshProfile);
    Services()->Resolve<PromoCodesService>().OnRedeemSucceeded.Unsubscribe(this,
                                                                           &SettingsPopupController::OnPromoRedeemed);
    return {};
}

/// Only a player whom the ad service may ask for consent, and who has a form to answer, is offered it again.
void SettingsPopupController::Fill(SettingsPopupView& view) {
    auto& sdk = Services()->Resolve<Sdk::IAdSdk>();
    view.SetMyConsentButtonVisible(sdk.Configuration().geography != Sdk::ConsentGeography::Other &&
                                   sdk.HasConsentPlatform());
    view.SetPromocodeInteractable(Services()->Resolve<PromoCodesService>().IsEnabled());
    // Needs both the flag and an address: a link that is enabled but empty stays hidden.
    view.SetDiscordButtonVisible(_projectLinks.IsSupportLinkEnabled && !_projectLinks.SupportUrl.empty());
    // These setters raise no toggle event, so showing the stored state doesn't write it back to
    // the audio service.
    view.SetSoundToggle(_audio->IsSoundEnabled());
    view.SetVibroToggle(_audio->IsVibroEnabled());
    view.SetMusicToggle(_audio->IsMusicEnabled());
    view.SetUserInfo(Services()->Resolve<UserService>().UserId(), Application::Version());
    RefreshProfile();
}

void SettingsPopupController::Subscribe(SettingsPopupView& view) {
    view.SoundToggled.Subscribe(this, [this](bool isOn) { _audio->SetSoundEnabled(isOn); });
    view.VibroToggled.Subscribe(this, [this](bool isOn) { _audio->SetVibroEnabled(isOn); });
    view.MusicToggled.Subscribe(this, [this](bool isOn) { _audio->SetMusicEnabled(isOn); });
    view.DeleteAccountClicked.Subscribe(this, [this] {
        // Settings closes itself before the account popup is scheduled, whereas the promo code,
        // map and profile popups are opened as modals from here without a call to Close.
        Close();
        _popups->ShowScheduled<DeleteAccountPopupController>();
    });
    view.MyConsentClicked.Subscribe(this, [this] { ShowConsentForm(); });
    // Makes a click handler that holds its own copy of the address, so it doesn't depend on the
    // config member later. An empty address makes the tap do nothing.
    const auto opens = [](const std::string& url) {
        return [url] {
            if (!url.empty()) Application::Current().OpenUrl(url);
        };
    };
    view.PrivacyPolicyClicked.Subscribe(this, opens(_projectLinks.PrivacyPolicyUrl));
    view.TermsOfServiceClicked.Subscribe(this, opens(_projectLinks.TermsOfServiceUrl));
    view.PromocodeClicked.Subscribe(
        this, [this] { StandAsideAsync(_popups->ShowModal<PromoCodeEnterPopupController>()).Forget(); });
    view.WorldMapClicked.Subscribe(this, [this] { _popups->ShowModal<ChapterMapPopupController>(); });
    view.DiscordClicked.Subscribe(this, opens(_projectLinks.SupportUrl));
    // The id is fetched at the tap, not remembered from the time the view was filled.
    view.CopyUserIdClicked.Subscribe(
        this, [this] { Application::Current().SetClipboard(Services()->Resolve<UserService>().UserId()); });
    view.ProfileClicked.Subscribe(this, [this] { StandAsideAsync(_popups->ShowModal<PlayerProfilePopup>()).Forget(); });
    Services()->Resolve<MultiplayerService>().OnIdentityChanged.Subscribe(this,
                                                                          &SettingsPopupController::RefreshProfile);
    Services()->Resolve<PromoCodesService>().OnRedeemSucceeded.Subscribe(this,
                                                                         &SettingsPopupController::OnPromoRedeemed);
}

void SettingsPopupController::ShowConsentForm() {
    auto& analytics = Services()->Resolve<AnalyticsService>();
    analytics.TrySendEvent("cmp_opened_from_settings");
    // The callback captures the analytics service and not the popup, so it can still report if the
    // popup has closed before the form is answered. The service has to outlive the form. The error
    // is optional and is passed on as it comes.
    Services()->Resolve<Sdk::IAdSdk>().ShowConsentFormToExistingUser([&analytics](std::optional<std::string> error) {
        analytics.TrySendEvent("cmp_closed_from_settings", {{"cmpError", error}});
    });
}

void SettingsPopupController::RefreshProfile() {
    // Looks the view up on each call, because this also runs from the service's event, when there
    // may be no view to update.
    const Ref<SettingsPopupView> view = FindView<SettingsPopupView>();
    if (!view) return;
    auto& profile = Services()->Resolve<MultiplayerService>();
    view->SetProfile(profile.Icon(profile.IconIndex()), profile.Nickname());
}

void SettingsPopupController::OnPromoRedeemed() {
    // Closing is asked for first, since the delivery waits for an idle moment. Its task is let go,
    // so the event's handler returns without waiting for the rewards.
    Close();
    Services()->Resolve<PromoCodesService>().DeliverPendingWhenIdleAsync().Forget();
}

} // namespace Vostrelin
