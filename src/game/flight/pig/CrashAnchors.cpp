/*
 * Places two helper nodes, one for the camera and one for the distance label, that stay calm while
 * the crashed body tumbles. Each update does nothing until its node has been requested. Without a
 * body the camera's node sits on the pig; with one it follows the body smoothly at a fixed offset.
 * The label's node follows the body or the pig directly, until a held height makes it glide.
 */
#include "game/flight/pig/CrashAnchors.h"

namespace Vostrelin {
namespace {

constexpr float CameraAnchorSmoothTime = 0.08f;
constexpr float LabelSmoothTime = 0.08f;
constexpr float LabelOverAnchor = 5.5f;
constexpr float LabelOverPigTop = 0.4f;

} // namespace

Node& CrashAnchors::CameraAnchor(const Node& pig) {
    if (!_cameraAnchor) {
        _cameraAnchor = Node::Create(pig.Name() + " CameraAnchor");
        _cameraAnchor->SetPosition(pig.Position());
    }
    return *_cameraAnchor;
}

Node& CrashAnchors::BodyAnchor(const Node& pig, const Node* body) {
    if (!_bodyAnchor) {
        _bodyAnchor = Node::Create(pig.Name() + " BodyAnchor");
        // The position is set first because the smoothing in UpdateBodyAnchor starts from where
        // the node stands; that call then adds rotation and scale.
        _bodyAnchor->SetPosition((body ? *body : pig).Position());
        _labelVelocity = VectorZero;
        UpdateBodyAnchor(pig, body);
    }
    return *_bodyAnchor;
}

void CrashAnchors::UpdateCameraAnchor(const Node& pig, const Node* body) {
    if (!_cameraAnchor) return;
    // Without a body the crash state is dropped, so that the next crash measures its own offset
    // and starts without leftover speed.
    if (!body) {
        _cameraLead.reset();
        _ragdollSeenAt.reset();
        _cameraVelocity = VectorZero;
    } else if (!_ragdollSeenAt) {
        _ragdollSeenAt = Time::FixedNow();
    }
    // The body jumps out of the ground in its first step, which the camera should not follow.
    if (!body || Time::FixedNow() <= *_ragdollSeenAt) return _cameraAnchor->SetPosition(pig.Position());

    // Taken once, so that the first target is the pig's own position and the camera does not jump.
    // With the pig at height 10 and the body at 12 the lead is -2; when the body rises to 13, the
    // target is 11.
    if (!_cameraLead) _cameraLead = pig.Position() - body->Position();
    _cameraAnchor->SetPosition(SmoothDamp(_cameraAnchor->Position(), body->Position() + *_cameraLead, _cameraVelocity,
                                          CameraAnchorSmoothTime, Time::DeltaTime()));
}

void CrashAnchors::UpdateBodyAnchor(const Node& pig, const Node* body) {
    if (!_bodyAnchor) return;
    Vector3 position = (body ? *body : pig).Position();
    // The node is lowered by the label's distance above it. For a pig top at 2 it goes to 2 + 0.4
    // - 5.5 = -3.1, which puts the label at 2.4.
    if (_labelPigTopY)
        position =
            SmoothDamp(_bodyAnchor->Position(), WithY(position, *_labelPigTopY + LabelOverPigTop - LabelOverAnchor),
                       _labelVelocity, LabelSmoothTime, Time::DeltaTime());
    // Rotation and scale come from the pig even when the position is the body's, so the tumbling
    // does not turn the label.
    _bodyAnchor->SetPositionAndRotation(position, pig.Rotation());
    _bodyAnchor->SetLocalScale(pig.LocalScale());
}

void CrashAnchors::ReleaseLabel() {
    _labelPigTopY.reset();
    _labelVelocity = VectorZero;
}

void CrashAnchors::Destroy() const {
    if (_cameraAnchor) _cameraAnchor->Destroy();
    if (_bodyAnchor) _bodyAnchor->Destroy();
}

} // namespace Vostrelin
