/*
 * Chooses a message by whether the server or the network is the obstacle, and shows it on one view
 * that is built on first need and then reused.
 */
#include "game/device/connectivity/OfflinePlay.h"

#include "game/device/connectivity/OfflineBlocker.h"
#include "game/ui/UILayerProvider.h"
#include "game/ui/widgets/FeatureLockedMessageView.h"

namespace Vostrelin {

bool OfflinePlay::IsActive() const {
    return _blocker.PlaysOffline();
}

void OfflinePlay::ShowFeatureLocked() {
    Show(_blocker.ServerLost() ? ServerUnreachableText : FeatureLockedText);
}

void OfflinePlay::ShowDownloadNeeded() {
    Show(_blocker.ServerLost() ? ServerUnreachableText : DownloadNeededText);
}

void OfflinePlay::Show(std::string text) {
    if (!_message) {
        const Ref<Node> layer = _layers.GetLayer(UILayerType::Modal);
        // Without a modal layer the message is dropped; _message stays empty, so the next call
        // tries again.
        if (!layer) return;
        _message =
            Instantiate(Template(FeatureLockedMessageView::TemplatePath), layer)->Require<FeatureLockedMessageView>();
    }
    // The reused view may have newer siblings, so it is moved last again before each showing.
    _message->GetNode().SetAsLastSibling();
    _message->Show(std::move(text));
}

} // namespace Vostrelin
