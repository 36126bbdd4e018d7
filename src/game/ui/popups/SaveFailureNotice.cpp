/*
 * Turns refused writes into a single error popup and reports when writes succeed again. Both
 * callbacks only note the result and start a task, which waits a frame before it acts, so neither
 * popup nor event happens inside the write itself.
 */
#include "game/ui/popups/SaveFailureNotice.h"

#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "game/ui/popups/ErrorPopupController.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {
namespace {

std::string ReasonOf(const std::system_error& error) {
    const int code = error.code().value();
    // The result fills the gap in the message, as in "Progress cannot be saved: the disk is full."
    if (Application::IsFullDisk(error.code())) return "the disk is full";
    if (code == EACCES || code == EPERM || code == EROFS) return "the data folder cannot be written";
    return "the disk refused it (" + error.code().message() + ")";
}

} // namespace

SaveFailureNotice::SaveFailureNotice(PopupService& popups) : _popups(popups) {
    Preferences::OnWriteRefused([this](const std::system_error& error) { OnRefused(error); });
    Preferences::OnWriteAccepted([this] { OnAccepted(); });
}

SaveFailureNotice::~SaveFailureNotice() {
    _cts.Cancel();
    // The registered lambdas capture `this`, so empty ones must replace them before the object
    // goes.
    Preferences::OnWriteRefused({});
    Preferences::OnWriteAccepted({});
}

void SaveFailureNotice::OnRefused(const std::system_error& error) {
    Log::Error("[Save] Progress was not saved: {}", error.what());
    ++_refusals;
    _refusedSinceAccepted = true;
    // Set before the task starts. Three refusals while one notice is pending or open count as
    // three but give one popup, with the first reason.
    if (!std::exchange(_shown, true)) ShowAsync(ReasonOf(error), _cts.Token()).Forget();
}

void SaveFailureNotice::OnAccepted() {
    // A refusal followed by two accepted writes starts one task, not two.
    if (!std::exchange(_refusedSinceAccepted, false)) return;
    TellDiskTakesWritesAsync(_cts.Token()).Forget();
}

Task<> SaveFailureNotice::TellDiskTakesWritesAsync(CancellationToken ct) {
    co_await NextFrame(ct); // not within the write that landed
    DiskTakesWritesAgain.Raise();
}

Task<> SaveFailureNotice::ShowAsync(std::string reason, CancellationToken ct) {
    const ScopeExit hidden([this] { _shown = false; });
    co_await NextFrame(ct); // not within the save that failed
    const auto [handle, popup] = _popups.PrepareModal<ErrorPopupController>(PopupShowData().OnPreloaderCanvas());
    // Read after the frame's wait, so a `TellPurchaseKept` from the refusal's frame is seen. The
    // exchange returns the next notice to the ordinary message.
    const std::string_view message = std::exchange(_purchaseKept, false) ? PurchaseMessage : Message;
    popup->Configure(std::string(Header), fmt::format(fmt::runtime(message), reason), "Ok");
    // The last argument turns off waiting for a tutorial.
    co_await _popups.OpenPreparedModal(popup, ct, false);
    co_await handle.Closed();
}

} // namespace Vostrelin
