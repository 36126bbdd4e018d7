/*
 * Releases rising bubbles at random intervals from a flat disc around its node and shows a droplet
 * burst when asked. A countdown triggers each attempt, which reuses an inactive bubble from the
 * pool or builds a new one, then hands it freshly drawn launch values. Whether a bubble is free is
 * read from its node's active flag alone, so no separate list has to be kept in step. All bursts
 * share one particle system.
 */
#include "game/hazards/emitters/PropBubbleEmitter.h"

#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/scene/Layers.h"
#include "game/hazards/emitters/PropBubble.h"

namespace Vostrelin {

REGISTER_COMPONENT(PropBubbleEmitter);

void PropBubbleEmitter::OnCreate() {
    _obstacleLayer = Layers::Find("Obstacle").value_or(Layers::Default);
    // Drawn from zero rather than from the interval's minimum, so emitters created together do not
    // release their first bubbles in step.
    _next = Random::Range(0.0f, _interval.Max());
    BuildSplash();
}

void PropBubbleEmitter::OnDisable() {
    // Deactivated bubbles count as idle, so the next spawns after a re-enable take them from the
    // pool.
    for (const auto& bubble : _pool)
        if (bubble) bubble->GetNode().SetActive(false);
}

void PropBubbleEmitter::Update() {
    if ((_next -= Time::DeltaTime()) > 0) return;
    // Restarted even when the pool is fully in use: that attempt is dropped, and the next comes a
    // whole interval later.
    _next = _interval.Random();
    const auto alive = std::ranges::count_if(_pool, [](const auto& bubble) { return bubble->GetNode().IsActive(); });
    if (alive < _maxAlive) Spawn();
}

void PropBubbleEmitter::Spawn() {
    const auto idle = std::ranges::find_if(_pool, [](const auto& bubble) { return !bubble->GetNode().IsActive(); });
    // A bubble is built only when none is idle, and Update calls this only below the limit, so the
    // pool stops growing at _maxAlive.
    PropBubble& bubble = idle != _pool.end() ? **idle : CreateBubble();
    const Vector2 spot = Random::InsideUnitCircle();
    PropBubble::Params params{};
    params.diameter = _size.Random();
    params.rise = _riseSpeed.Random();
    params.wobble = _wobble.Random();
    params.freq = _wobbleFreq.Random();
    const Vector2 drift = Random::InsideUnitCircle();
    params.life = _life.Random();
    const float u1 = Random::Value(), u2 = Random::Value();
    params.grow = _growTime;
    params.drift = drift * _drift;
    params.phase = 2 * Pi * u1;
    params.phase2 = 2 * Pi * u2;
    // The disc lies level: with radius 3, a spot of (0.5, -0.5) starts the bubble at an offset of
    // (1.5, 0, -1.5).
    bubble.Launch(GetNode().Position() + Vector3(spot.x, 0, spot.y) * _spawnRadius, params);
}

PropBubble& PropBubbleEmitter::CreateBubble() {
    const Ref<Node> node = Node::Create("Bubble", GetNode());
    node->SetActive(false);
    node->SetLayer(_obstacleLayer);
    node->SetTag("Obstacle");
    MeshRenderer& look = node->Add<MeshRenderer>();
    look.SetMesh(_mesh.mesh);
    look.material = _material;
    look.castShadows = false;
    look.receiveShadows = false;
    node->Add<SphereCollider>().SetRadius(0.5f);
    RigidBody& body = node->Add<RigidBody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    body.SetInterpolation(true);
    PropBubble& bubble = node->Add<PropBubble>();
    bubble.Init(*this, look, body);
    // The reference is to the component, not to the pool's slot, so it outlasts a reallocation of
    // the vector.
    return *_pool.emplace_back(bubble);
}

void PropBubbleEmitter::BuildSplash() {
    const Ref<Node> node = Node::Create("BubbleSplash", GetNode());
    ParticleSystem& splash = node->Add<ParticleSystem>();
    splash.StopAndClear();
    ParticleSettings& droplets = splash.settings;
    droplets.playOnEnable = false;
    droplets.looping = false;
    droplets.localSpace = false;
    droplets.lifetime = {0.25f, 0.45f};
    droplets.color = _color.WithAlpha(0.8f);
    droplets.gravity = 0.4f;
    droplets.maxParticles = 200;
    // With no rate, no looping and no play on enable, droplets come only from the Emit call in
    // Splash.
    droplets.rate = 0;
    droplets.shape = EmitterShape::Sphere;
    droplets.fromSurface = true;
    droplets.sizeOverLife = Curve::Linear(0, 1, 1, 0);
    droplets.mesh = _mesh;
    splash.material = _material;
    splash.castShadows = false;
    splash.receiveShadows = false;
    _splash = splash;
}

void PropBubbleEmitter::Splash(Vector3 position, float diameter) const {
    if (!_splash || _popDroplets < 1) return;
    ParticleSettings& droplets = _splash->settings;
    // Everything scales with the bubble: a diameter of 10 gives a radius of 4.5, droplets of 0.8
    // to 1.6 and speeds of 15 to 30. The system is shared, so these are set again before each
    // burst.
    droplets.radius = 0.45f * diameter;
    droplets.size = {0.08f * diameter, 0.16f * diameter};
    droplets.speed = {1.5f * diameter, 3 * diameter};
    _splash->Emit(_popDroplets, position);
}

void PropBubbleEmitter::Describe(Fields& f) {
    f("_mesh", _mesh);
    f("_material", _material);
    f("_color", _color);
    f("_interval", _interval);
    f("_maxAlive", _maxAlive);
    f("_spawnRadius", _spawnRadius);
    f("_size", _size);
    f("_riseSpeed", _riseSpeed);
    f("_wobble", _wobble);
    f("_wobbleFreq", _wobbleFreq);
    f("_drift", _drift);
    f("_life", _life);
    f("_growTime", _growTime);
    f("_popTime", _popTime);
    f("_popDroplets", _popDroplets);
}

} // namespace Vostrelin
