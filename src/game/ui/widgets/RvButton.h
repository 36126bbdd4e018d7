#pragma once

#include "game/ads/RVPlacement.h"
#include "game/ads/RvRestoreInfo.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Offers a reward for watching a video.
// TODO(ads): its three looks and running the video; until then no host offers it.
class RvButton : public Component {
public:
    void Setup(RVPlacement, std::function<void(bool)> /*onFinished*/ = {}, std::optional<RvRestoreInfo> = {}) {}
    void SetVisible(bool visible) { GetNode().SetActive(visible); }
};

} // namespace Vostrelin
