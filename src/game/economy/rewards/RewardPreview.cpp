/*
 * Opens a modal preview with one icon and title, and keeps the caller waiting until it closes.
 */
#include "game/economy/rewards/RewardPreview.h"

#include "game/ui/popups/ItemPreviewPopupController.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

Task<> RewardPreview::ShowAsync(PopupService& popups, const Sprite& icon, std::string title, CancellationToken ct) {
    if (!icon) co_return;
    // Prepared first and opened later, so that `Setup` can fill it in between.
    const auto [handle, preview] = popups.PrepareModal<ItemPreviewPopupController>();
    preview->Setup(icon, title);
    co_await popups.OpenPreparedModal(preview);
    co_await handle.Closed().WithCancellation(ct);
}

} // namespace Vostrelin
