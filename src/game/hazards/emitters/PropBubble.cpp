#include "game/hazards/emitters/PropBubble.h"

#include "engine/core/Ease.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/flight/body/wings/SimpleRigidbodyPigHitPart.h"

namespace Vostrelin {

REGISTER_COMPONENT(PropBubble);

namespace {
constexpr float StartSize = 0.2f;
constexpr float PopSwell = 0.45f;
} // namespace

void PropBubble::Launch(Vector3 position, const Params& params) {
    _p = params;
    _origin = position;
    _t = 0;
    _popT.reset();
    Node& node = GetNode();
    node.SetPosition(PathAt(0));
    node.SetLocalScale(Vector3(StartSize * _p.diameter));
    node.Require<Collider>().SetEnabled(true);
    node.Require<MeshRenderer>().material.opacity = 1;
    node.SetActive(true);
}

Vector3 PropBubble::PathAt(float t) const {
    const float cycle = 2 * Pi * _p.freq * t;
    const Vector3 sway(std::sin(_p.phase + cycle), 0, 0.6f * std::sin(_p.phase2 + 1.37f * cycle));
    return _origin + sway * _p.wobble + Vector3(_p.drift.x, _p.rise, _p.drift.y) * t;
}

void PropBubble::FixedUpdate() {
    if (_popT) return Fade(*_popT += Time::DeltaTime());
    _t += Time::DeltaTime();
    const float size = _p.diameter * Lerp(StartSize, 1, Eased(Ease::OutQuad, _t / std::max(_p.grow, 0.01f)));
    const float jiggle = 1 + 0.06f * std::sin(9 * _t + _p.phase);
    GetNode().SetLocalScale({size * jiggle, size / jiggle, size * jiggle});
    GetNode().Require<RigidBody>().MovePosition(PathAt(_t));
    if (_t >= _p.life) Pop();
}

void PropBubble::Fade(float seconds) {
    Node& node = GetNode();
    const float progress = Clamp01(seconds / std::max(_p.popTime, 0.01f));
    if (seconds >= HitGrace) node.Require<Collider>().SetEnabled(false);
    node.SetLocalScale(Vector3((1 + PopSwell * progress) * _p.diameter));
    node.Require<MeshRenderer>().material.opacity = 1 - progress;
    if (progress >= 1) node.SetActive(false);
}

void PropBubble::OnCollisionEnter(const Collision& collision) {
    if (collision.collider->AttachedBody()) Pop();
}

void PropBubble::OnTriggerEnter(Collider& other) {
    const RigidBody* body = other.AttachedBody();
    if (body && body != GetNode().Get<RigidBody>() && body->GetNode().Get<SimpleRigidbodyPigHitPart>()) Pop();
}

void PropBubble::Pop() {
    if (_popT || !GetNode().IsActive()) return;
    _popT = 0;
    Popped.Raise(GetNode().Position(), _p.diameter);
}

} // namespace Vostrelin
