#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class FeatureLockedMessageView;
class OfflineBlocker;
class UILayerProvider;

/// Tells a player who plays offline what needs the network.
class OfflinePlay {
public:
    OfflinePlay(OfflineBlocker& blocker, UILayerProvider& layers) : _blocker(blocker), _layers(layers) {}

    bool IsActive() const;
    void ShowFeatureLocked() { Show("Requires an internet connection"); }
    void ShowDownloadNeeded() { Show("Internet connection is needed to download resources"); }

private:
    void Show(std::string text);

    OfflineBlocker& _blocker;
    UILayerProvider& _layers;
    Ref<FeatureLockedMessageView> _message;
};

} // namespace Vostrelin
