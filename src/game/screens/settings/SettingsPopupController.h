#pragma once

#include "game/config/ProjectLinksConfig.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

class AudioService;
class SettingsPopupView;

/// The device's switches, the way to the world map, the legal links and the account.
class SettingsPopupController final : public PopupController {
public:
    static constexpr const char* ProjectLinksConfigKey = RemoteConfigKeys::ProjectLinks;

private:
    Task<> OnShow(CancellationToken ct) override;
    /// Lets go of the view's controls and of the services' news, so that nothing reaches a popup on its way out.
    Task<> OnHide(CancellationToken ct) override;
    void Fill(SettingsPopupView& view);
    void Subscribe(SettingsPopupView& view);
    void ShowConsentForm();
    /// The player's avatar and nickname, again whenever they change.
    void RefreshProfile();
    /// Makes way for the lobby, which hands out what the code gave once it is idle.
    void OnPromoRedeemed();

    Injected<AudioService> _audio{*this};
    Injected<PopupService> _popups{*this};
    /// Read again at every showing; without the document, the privacy and terms buttons lead nowhere.
    ProjectLinksConfig _projectLinks;
};

} // namespace Vostrelin
