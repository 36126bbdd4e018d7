#pragma once

#include "game/common/Game.h"
#include "game/config/ProjectLinksConfig.h"

namespace Vostrelin {

class IRemoteConfigProvider;
class PopupService;

/// The record of "terms_consent".
struct TermsConsentConfig {
    bool IsEnabled = false;
    /// {0} stands for the address of the terms of service, {1} for that of the privacy policy.
    std::string TermsText;

    void Describe(Fields& f) {
        f("IsEnabled", IsEnabled);
        f("TermsText", TermsText);
    }
};

/// Asks once for the terms to be accepted. The ad service awaits this before it starts its SDK.
class AcceptTermsConsentAgent {
public:
    static constexpr std::string_view TermsAcceptedPrefsKey = "wasPrivacyTermsAccepted";

    AcceptTermsConsentAgent(IRemoteConfigProvider& remoteConfig, PopupService& popupService)
        : _remoteConfig(remoteConfig), _popupService(popupService) {}

    /// Always true. When the popup could not be shown, the next launch asks again.
    Task<bool> CheckConsentAsync();

    /// For the popup: the format of its text, and the addresses written into it.
    const std::string& TermsText() const { return _config.TermsText; }
    const ProjectLinksConfig& Links() const { return _links; }
    void NoteShown() { _wasShown = true; }

private:
    IRemoteConfigProvider& _remoteConfig;
    PopupService& _popupService;
    TermsConsentConfig _config;
    ProjectLinksConfig _links;
    bool _wasShown = false;
};

} // namespace Vostrelin
