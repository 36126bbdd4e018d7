#pragma once

#include "game/common/Game.h"
#include "game/race/protocol/MultiplayerMessages.h"

namespace Vostrelin {

// TODO(race): the see-through pigs of the other racers; until they are built the others are seen only on the
// progress markers.
/// Another racer in the scene, playing its received poses.
class MultiplayerGhost final : public Component {
public:
    static Ref<MultiplayerGhost> Create(Ref<Node>, Ref<Node>, const std::string&, Color) { return {}; }
    void AddPose(const GhostPose&) {}
    bool IsFlying() const { return false; }
    Ref<Node> Visual() const { return {}; }
    void SetClock(std::function<std::optional<float>()>) {}
    void SetLabelHidden(bool) {}
    void SetRest(Ref<Node>, Vector3) {}
};

} // namespace Vostrelin
