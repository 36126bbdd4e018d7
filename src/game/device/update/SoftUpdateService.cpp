/*
 * Shows an update popup whose texts, buttons and link come from remote config, with built-in texts
 * and the store's address filling in for blank values. The normal path shows it on the loading
 * screen if the config enables it, and its task lasts until the popup closes; the developer path
 * shows it regardless of that switch. Both meet in ShowAsync, which keeps the popup's handle in
 * `_shown`.
 */
#include "game/device/update/SoftUpdateService.h"

#include "engine/core/Strings.h"
#include "engine/platform/Application.h"
#include "game/config/IRemoteConfigProvider.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/ui/popups/ErrorPopupController.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {
namespace {

std::string OrDefault(const std::string& value, std::string_view fallback) {
    return Strings::IsBlank(value) ? std::string(fallback) : value;
}

void OpenUrl(const std::string& url) {
    Log::Info("[SoftUpdate] Opening {}", url);
    Application::Current().OpenUrl(url);
}

} // namespace

void SoftUpdateConfig::Describe(Fields& f) {
    f("Enable", Enable);
    f("PopupHeader", PopupHeader);
    f("ContentHeader", ContentHeader);
    f("OkButtonText", OkButtonText);
    f("IsOkButtonEnabled", IsOkButtonEnabled);
    f("IsCloseButtonEnabled", IsCloseButtonEnabled);
    f("Action", Action);
}

// Looked up anew on each call, so a later call can see newer values; a missing record gives the
// defaults.
SoftUpdateConfig SoftUpdateService::Config() const {
    return _remoteConfig.TryGetRemoteConfig<SoftUpdateConfig>(RemoteConfigKeys::SoftUpdate)
        .value_or(SoftUpdateConfig{});
}

Task<> SoftUpdateService::ShowIfEnabledAsync(CancellationToken ct) {
    SoftUpdateConfig config = Config();
    // Not a coroutine: when disabled it hands back an empty task, so the caller has nothing to
    // wait for.
    if (!config.Enable) return {};
    Log::Info("[SoftUpdate] Update popup (closable: {}).", config.IsCloseButtonEnabled ? "True" : "False");
    return ShowAsync(std::move(config), /*onLoadingScreen=*/true, ct);
}

std::string SoftUpdateService::DevDescribe() const {
    const SoftUpdateConfig config = Config();
    const auto flag = [](bool on) { return on ? "True" : "False"; };
    return fmt::format("Enable: {} | Cross: {} | Button: {} | URL: {}", flag(config.Enable),
                       flag(config.IsCloseButtonEnabled), flag(config.IsOkButtonEnabled),
                       OrDefault(config.Action, StoreUrl()));
}

void SoftUpdateService::DevShow(bool closable) {
    if (!_shown.IsEmpty() && !_shown.IsClosed()) {
        Log::Info("[SoftUpdate] The update popup is already shown.");
        return;
    }
    SoftUpdateConfig config = Config();
    config.IsCloseButtonEnabled = closable;
    // Forced on, since with `closable` false and the button off in the config the popup would
    // offer neither.
    config.IsOkButtonEnabled = true;
    // The service and config are parameters, not captures, because a coroutine keeps its
    // parameters in its frame while captures would die with the temporary lambda at the end of
    // this statement. The service is held by reference and must outlive the popup.
    [](SoftUpdateService& service, SoftUpdateConfig shown) -> Task<> {
        try {
            co_await service.ShowAsync(std::move(shown), /*onLoadingScreen=*/false, {});
        } catch (const std::exception& error) {
            Log::Error("[SoftUpdate] Dev popup failed: {}", error.what());
        }
    }(*this, std::move(config))
                                                                  .Forget();
}

Task<> SoftUpdateService::ShowAsync(SoftUpdateConfig config, bool onLoadingScreen, CancellationToken ct) {
    if (!config.IsOkButtonEnabled && !config.IsCloseButtonEnabled)
        Log::Warning("[SoftUpdate] Both the button and the cross are off — the popup has no way out.");

    PopupShowData options;
    if (onLoadingScreen) options.OnPreloaderCanvas();
    const auto [handle, popup] = _popupService.PrepareModal<ErrorPopupController>(options);
    // Stored before the popup opens, so that DevShow can already detect it during opening.
    _shown = handle;
    popup->ConfigureUpdate(OrDefault(config.PopupHeader, SoftUpdateConfig::DefaultHeader),
                           OrDefault(config.ContentHeader, SoftUpdateConfig::DefaultMessage),
                           OrDefault(config.OkButtonText, SoftUpdateConfig::DefaultButton), config.IsOkButtonEnabled,
                           config.IsCloseButtonEnabled, [url = OrDefault(config.Action, StoreUrl())] { OpenUrl(url); });
    co_await _popupService.OpenPreparedModal(popup, {}, /*waitForTutorial=*/false);
    // Cancelling ends only this wait; nothing here closes the popup.
    co_await handle.Closed().WithCancellation(ct);
}

} // namespace Vostrelin
