#pragma once

#include "game/common/Game.h"
#include "game/ui/popups/PopupHandle.h"

namespace Vostrelin {

class IRemoteConfigProvider;
class PopupService;

/// The record of "soft_update". A blank text stands for its default.
struct SoftUpdateConfig {
    static constexpr std::string_view DefaultHeader = "Oops";
    static constexpr std::string_view DefaultMessage = "You need to update the application";
    static constexpr std::string_view DefaultButton = "Update";

    bool Enable = false;
    std::string PopupHeader{DefaultHeader};
    std::string ContentHeader{DefaultMessage};
    std::string OkButtonText{DefaultButton};
    bool IsOkButtonEnabled = true;
    /// Without the cross the update is forced: the game never gets past the popup.
    bool IsCloseButtonEnabled = true;
    /// What the button opens in place of the store page.
    std::string Action;

    void Describe(Fields& f);
};

/// The asset "config/store".
struct StoreConfig {
    std::string storeUrl;

    void Describe(Fields& f) { f("storeUrl", storeUrl); }
};

/// Asks the player to update the app, when remote config says so.
class SoftUpdateService {
public:
    SoftUpdateService(IRemoteConfigProvider& remoteConfig, PopupService& popupService, const StoreConfig& store)
        : _remoteConfig(remoteConfig), _popupService(popupService), _store(store) {}

    /// Ends when the prompt, which stands over the loading screen, has closed.
    Task<> ShowIfEnabledAsync(CancellationToken ct);

    // For developers
    std::string DevDescribe() const;
    /// Opens the popup at once, with or without its cross; nothing while a prompt is already up.
    void DevShow(bool closable);

private:
    /// Read anew each time: the defaults when remote config has none, or none that reads.
    SoftUpdateConfig Config() const;
    /// The game's page in the store of the device.
    const std::string& StoreUrl() const { return _store.storeUrl; }
    /// Over the loading screen at the start; a preview stands over the game.
    Task<> ShowAsync(SoftUpdateConfig config, bool onLoadingScreen, CancellationToken ct);

    IRemoteConfigProvider& _remoteConfig;
    PopupService& _popupService;
    const StoreConfig& _store;
    /// The prompt last opened, so that a second one does not stack over it.
    PopupHandle _shown;
};

} // namespace Vostrelin
