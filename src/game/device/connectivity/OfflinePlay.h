#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class FeatureLockedMessageView;
class OfflineBlocker;
class UILayerProvider;

/// Tells a player who plays offline what needs the network.
class OfflinePlay {
public:
    static constexpr char FeatureLockedText[] = "Requires an internet connection";
    static constexpr char DownloadNeededText[] = "Internet connection is needed to download resources";
    /// Where the network is there and only the game's own server does not answer.
    static constexpr char ServerUnreachableText[] = "The game's server cannot be reached";

    OfflinePlay(OfflineBlocker& blocker, UILayerProvider& layers) : _blocker(blocker), _layers(layers) {}

    bool IsActive() const;
    void ShowFeatureLocked();
    void ShowDownloadNeeded();

private:
    void Show(std::string text);

    OfflineBlocker& _blocker;
    UILayerProvider& _layers;
    Ref<FeatureLockedMessageView> _message;
};

} // namespace Vostrelin
