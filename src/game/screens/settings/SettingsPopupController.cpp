#include "game/screens/settings/SettingsPopupController.h"

#include "engine/platform/Application.h"
#include "game/backend/account/DeleteAccountPopupController.h"
#include "game/backend/promo/PromoCodeEnterPopupController.h"
#include "game/backend/promo/PromoCodesService.h"
#include "game/config/IRemoteConfigProvider.h"
#include "game/config/ProjectLinksConfig.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/device/audio/AudioService.h"
#include "game/device/user/UserService.h"
#include "game/levels/map/ChapterMapPopupController.h"
#include "game/screens/settings/SettingsPopupView.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

REGISTER_COMPONENT(SettingsPopupController);

Task<> SettingsPopupController::OnShow(CancellationToken) {
    auto& view = GetView<SettingsPopupView>();
    BindSwitches(view);
    BindLinks(view);
    BindAccount(view);
    view.WorldMapClicked.Subscribe(this, [this] { _popups->ShowModal<ChapterMapPopupController>(); });
    // TODO(race): the row with the racer's avatar and nickname.
    return {};
}

void SettingsPopupController::BindSwitches(SettingsPopupView& view) {
    view.SetToggles(_audio->IsSoundEnabled(), _audio->IsVibroEnabled(), _audio->IsMusicEnabled());
    view.SoundToggled.Subscribe(_audio.Get(), &AudioService::SetSoundEnabled);
    view.VibroToggled.Subscribe(_audio.Get(), &AudioService::SetVibroEnabled);
    view.MusicToggled.Subscribe(_audio.Get(), &AudioService::SetMusicEnabled);
}

void SettingsPopupController::BindLinks(SettingsPopupView& view) {
    const ProjectLinksConfig links = Services()
                                         ->Resolve<IRemoteConfigProvider>()
                                         .TryGetRemoteConfig<ProjectLinksConfig>(RemoteConfigKeys::ProjectLinks)
                                         .value_or(ProjectLinksConfig{});
    view.SetLinksVisible(!links.PrivacyPolicyUrl.empty(), !links.TermsOfServiceUrl.empty(),
                         links.IsSupportLinkEnabled && !links.SupportUrl.empty());
    const auto opens = [](const std::string& url) { return [url] { Application::Current().OpenUrl(url); }; };
    view.PrivacyPolicyClicked.Subscribe(this, opens(links.PrivacyPolicyUrl));
    view.TermsOfServiceClicked.Subscribe(this, opens(links.TermsOfServiceUrl));
    view.DiscordClicked.Subscribe(this, opens(links.SupportUrl));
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
    view.PromocodeClicked.Subscribe(this, [this] { _popups->ShowModal<PromoCodeEnterPopupController>(); });
    promoCodes.OnRedeemSucceeded.Subscribe(this, [this, &promoCodes] {
        Close();
        promoCodes.DeliverPendingWhenIdleAsync().Forget();
    });
}

} // namespace Vostrelin
