#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Two steady nodes near a tumbling pig, each made when it is first asked for: one for the camera to follow, one to
/// hang the distance label on. `body` is the ragdoll's root after a crash, and null before.
class CrashAnchors {
public:
    Node& CameraAnchor(const Node& pig);
    Node& BodyAnchor(const Node& pig, const Node* body);
    void UpdateCameraAnchor(const Node& pig, const Node* body);
    void UpdateBodyAnchor(const Node& pig, const Node* body);

    /// Keeps the label just above that height, wherever the body rolls.
    void HoldLabelOver(float pigTopY) { _labelPigTopY = pigTopY; }
    void ReleaseLabel();
    void Destroy() const;

private:
    Ref<Node> _cameraAnchor;
    Vector3 _cameraVelocity = VectorZero;
    std::optional<Vector3> _cameraLead;
    std::optional<float> _ragdollSeenAt;

    Ref<Node> _bodyAnchor;
    Vector3 _labelVelocity = VectorZero;
    std::optional<float> _labelPigTopY;
};

} // namespace Vostrelin
