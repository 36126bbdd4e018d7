/*
 * Moves a pooled bubble through its life: Init wires it once, Launch resets it for each flight,
 * and FixedUpdate grows and moves it until Pop. Age, a collision or a part of the pig can each
 * call Pop, after which FixedUpdate swells and fades the bubble and finally deactivates its node,
 * ready for another Launch.
 */
#include "game/hazards/emitters/PropBubble.h"

#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/flight/body/wings/SimpleRigidbodyPigHitPart.h"
#include "game/hazards/emitters/PropBubbleEmitter.h"

namespace Vostrelin {

REGISTER_COMPONENT(PropBubble);

namespace {
constexpr float StartSize = 0.2f;
constexpr float PopSwell = 0.45f;
} // namespace

void PropBubble::Init(PropBubbleEmitter& emitter, MeshRenderer& renderer, RigidBody& body) {
    _emitter = emitter;
    _renderer = renderer;
    _rb = body;
    _col = GetNode().Get<SphereCollider>();
}

void PropBubble::Launch(Vector3 position, const Params& params) {
    _p = params;
    _origin = position;
    _t = 0;
    _popT = 0;
    _popping = false;
    Node& node = GetNode();
    node.SetPosition(position);
    node.SetLocalScale(Vector3(StartSize * _p.diameter));
    if (_col) _col->SetEnabled(true);
    SetAlpha(1);
    node.SetActive(true);
    // The body is moved along with the node, so that it does not start from where the last flight
    // ended.
    if (_rb) _rb->SetPosition(position);
}

void PropBubble::SetAlpha(float alpha) const {
    if (!_renderer || !_emitter) return;
    const Color color = _emitter->BubbleColor();
    _renderer->material.color = color.WithAlpha(color.a * alpha);
}

Vector3 PropBubble::PathAt(float t) const {
    const float cycle = 2 * Pi * _p.freq * t;
    // The second sway runs 1.37 times as fast as the first, so the path does not settle into a
    // simple loop.
    const Vector3 sway(std::sin(_p.phase + cycle), 0, 0.6f * std::sin(_p.phase2 + 1.37f * cycle));
    return _origin + sway * _p.wobble + Vector3(_p.drift.x, _p.rise, _p.drift.y) * t;
}

void PropBubble::FixedUpdate() {
    Node& node = GetNode();
    const float step = Time::DeltaTime();
    if (_popping) {
        _popT += step;
        if (_col && _col->IsEnabled() && _popT >= HitGrace) _col->SetEnabled(false);
        // The floor of 0.01 keeps a missing emitter or a pop time of zero from dividing by zero.
        const float k = Clamp01(_popT / std::max(_emitter ? _emitter->PopTime() : 0.0f, 0.01f));
        node.SetLocalScale(Vector3((1 + PopSwell * k) * _p.diameter));
        SetAlpha(1 - k);
        if (k >= 1) node.SetActive(false);
        return;
    }
    _t += step;
    const float left = 1 - Clamp01(_t / std::max(_p.grow, 0.01f));
    // Growth is quick at first and then slows: halfway through, left is 0.5 and g 0.75, so the
    // size is already 0.8 of the diameter.
    const float g = 1 - left * left;
    const float size = _p.diameter * (StartSize + (1 - StartSize) * g);
    const float sway = 1 + 0.06f * std::sin(9 * _t + _p.phase);
    // Height shrinks as width grows, by about 6 percent at most, which makes the bubble wobble.
    node.SetLocalScale({size * sway, size / sway, size * sway});
    // The place is worked out afresh from the age, so no error builds up from step to step.
    if (_rb) _rb->MovePosition(PathAt(_t));
    if (_t >= _p.life) Pop();
}

void PropBubble::OnCollisionEnter(const Collision& collision) {
    // Only something with a body pops it; static scenery does not.
    if (collision.collider->AttachedBody()) Pop();
}

void PropBubble::OnTriggerEnter(Collider& other) {
    const RigidBody* body = other.AttachedBody();
    if (body && body != &*_rb && body->GetNode().Get<SimpleRigidbodyPigHitPart>()) Pop();
}

void PropBubble::Pop() {
    // Several touches can arrive for one bubble; only the first may splash and raise the event.
    if (_popping || !GetNode().IsActive()) return;
    _popping = true;
    _popT = 0;
    const Vector3 position = GetNode().Position();
    if (_emitter) _emitter->Splash(position, _p.diameter);
    Popped.Raise(position, _p.diameter);
}

} // namespace Vostrelin
