/*
 * Runs one emitter. Play arms it; LateUpdate or Simulate then drives Advance, which moves the live
 * particles, drops the expired ones, emits what the step owes and raises the finish events. Play,
 * Stop and Clear can also reach the systems below the node, but each system keeps its own clock,
 * debt and particles. Particles are held in world space, or in the node's space with `localSpace`,
 * and both Spawn and Integrate depend on that choice.
 */
#include "engine/render/effects/ParticleSystem.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Template.h"
#include "engine/ui/UiRect.h"

namespace Engine {

REGISTER_COMPONENT(ParticleSystem);

namespace {

constexpr float StandardGravity = 9.81f;
constexpr float MinDuration = 0.01f;
constexpr float FlutterRadiansPerSecond = 5;

} // namespace

ParticleSystem::ParticleSystem() {
    _geometry.name = "particles";
    castShadows = false;
    receiveShadows = false;
}

Ref<ParticleSystem> ParticleSystem::PlayOnce(const Template& effect, Vector3 position, float scale, Ref<Node> parent) {
    const Ref<Node> node = Instantiate(effect, parent);
    node->SetPosition(position);
    node->SetLocalScale(node->LocalScale() * scale);
    auto& system = node->Require<ParticleSystem>();
    system.settings.destroyWhenDone = true;
    system.Play();
    return system;
}

template <class Visitor>
void ParticleSystem::ForEachSystem(Children children, Visitor visit) {
    // This system is visited first and whether or not its node is active; the walk then skips it,
    // so that it is not visited twice.
    visit(*this);
    if (children == Children::Skip) return;
    GetNode().Walk([&](Node& node) {
        if (auto* system = node.Get<ParticleSystem>(); system && system != this && node.IsActiveSelf()) visit(*system);
    });
}

void ParticleSystem::Play(Children children) {
    ForEachSystem(children, [](ParticleSystem& system) {
        // A loop that is already running carries on undisturbed. Anything else restarts its clock,
        // while particles still in flight are kept.
        if (system._isPlaying && system.settings.looping) return;
        system._isPlaying = system._awaitsFirst = system._awaitsLast = true;
        system._time = system._owed = 0;
        // Without this, a node moved since the last play would emit `rateOverDistance` particles
        // all along the gap.
        system._lastPosition.reset();
    });
}

void ParticleSystem::Stop(Children children) {
    ForEachSystem(children, [](ParticleSystem& system) { system._isPlaying = false; });
}

void ParticleSystem::Clear(Children children) {
    ForEachSystem(children, [](ParticleSystem& system) { system._particles.clear(); });
}

void ParticleSystem::StopAndClear(Children children) {
    Stop(children);
    Clear(children);
}

void ParticleSystem::Emit(int count, std::optional<Vector3> position) {
    for (count = std::min(count, settings.maxParticles); count > 0; --count)
        Spawn(position.value_or(GetNode().Position()), 0);
}

void ParticleSystem::Simulate(float seconds) {
    // Long spans are cut up so that forces and emission stay close to what frames would give: 0.05
    // s runs as 1/30 s and then 1/60 s.
    constexpr float StepSeconds = 1.0f / 30;
    for (; seconds > 0; seconds -= StepSeconds)
        Advance(std::min(seconds, StepSeconds));
}

bool ParticleSystem::IsAlive(Children children) const {
    bool alive = _isPlaying || !_particles.empty();
    if (alive || children == Children::Skip) return alive;
    GetNode().Walk([&](Node& node) {
        const auto* system = node.Get<ParticleSystem>();
        alive |= system && system->IsActiveAndEnabled() && system->IsAlive(Children::Skip);
    });
    return alive;
}

void ParticleSystem::SetAttractor(Ref<Node> target) {
    _attractor = target;
    // TrackAttractor returns early when there is no target, so the old place has to be forgotten
    // here.
    _attractorPosition.reset();
    TrackAttractor();
}

void ParticleSystem::Describe(Fields& f) {
    Renderer::Describe(f);
    settings.Describe(f);
    f.Optional("attractor", _attractor);
}

void ParticleSystem::OnCreate() {
    _random = Random::NewStream();
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (settings.playOnEnable) Play(Children::Skip);
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    StopAndClear(Children::Skip);
    // If these stayed set, LateUpdate would advance the emptied system once it is enabled again
    // and raise OnLastParticleFinished.
    _awaitsFirst = _awaitsLast = false;
}

bool ParticleSystem::IsCulled() const {
    // Only loops may pause unseen; a one-shot has to run on to reach its end and its finish
    // events.
    if (culling != ParticleCulling::Automatic || !settings.looping) return false;
    const int64_t drawn = GetSystem<RenderSystem>().DrawnFrame();
    return drawn >= 0 && _seenFrame < drawn;
}

void ParticleSystem::LateUpdate() {
    if ((_awaitsLast || !_particles.empty()) && !IsCulled())
        Advance((settings.unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()) * settings.simulationSpeed);
    // EmitDue fills in `_lastPosition`, so a system that has not yet emitted since it was created
    // or played is not destroyed as finished.
    const bool hasPlayed = _lastPosition.has_value();
    if (settings.destroyWhenDone && hasPlayed && !IsAlive()) GetNode().Destroy();
}

void ParticleSystem::Advance(float seconds) {
    TrackAttractor();
    for (Particle& particle : _particles)
        Integrate(particle, seconds);
    const auto finished =
        std::erase_if(_particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
    // Emission follows the integration above because Spawn already ages each newcomer by its part
    // of this step; the other way round it would move twice. A step of zero seconds emits nothing,
    // even if the node moved.
    if (_isPlaying && seconds > 0) EmitDue(seconds);

    // The exchange runs only once a particle has finished, and clears the flag, so the event is
    // raised once per Play.
    if (finished > 0 && std::exchange(_awaitsFirst, false)) OnFirstParticleFinished.Raise();
    if (!IsAlive(Children::Skip) && std::exchange(_awaitsLast, false)) OnLastParticleFinished.Raise();
}

void ParticleSystem::EmitDue(float seconds) {
    const Vector3 here = GetNode().Position();
    const Vector3 before = std::exchange(_lastPosition, here).value_or(here);
    const float duration = std::max(settings.duration, MinDuration);
    // A one-shot emits only up to its duration: at time 0.75 of 1, a step of 0.5 s counts as 0.25
    // s.
    const float emitting = settings.looping ? seconds : Clamp(duration - _time, 0, seconds);

    // Spread over the frame in time and place, or a fast emitter would leave clumps.
    _owed += settings.rate * emitting + settings.rateOverDistance * Distance(before, here);
    // The fraction is carried over: a debt of 1.5 spawns one particle and leaves 0.5. Whole
    // particles above the limit are dropped, not carried, so no backlog builds up.
    const int count = std::min(FloorToInt(_owed), settings.maxParticles);
    _owed -= std::floor(_owed);
    for (int index = 1; index <= count; ++index) {
        // With four particles the shares are 0.25, 0.5, 0.75 and 1: the first starts nearest the
        // old place and is aged by three quarters of the step, the last starts here with age 0.
        const float share = static_cast<float>(index) / static_cast<float>(count);
        Spawn(Lerp(before, here, share), seconds * (1 - share));
    }

    const float end = _time + seconds;
    bool burstsRemain = false;
    for (const ParticleBurst& burst : settings.bursts) {
        // A burst already passed in this lap is due in the next. With duration 2, time 1.9 and a
        // step of 0.2, a burst at 0.05 is due at 2.05, before the end at 2.1, and fires. Excluding
        // `end` keeps a burst on the boundary from firing in two steps.
        const float due = burst.time < _time && settings.looping ? burst.time + duration : burst.time;
        if (due >= _time && due < end) Emit(burst.count);
        burstsRemain |= due >= end;
    }
    _time = settings.looping ? std::fmod(end, duration) : end;
    // With bursts alone, playing ends after the last one, before or after the duration. With
    // neither rates nor bursts, the system still plays for its duration.
    const bool hasRates = settings.rate > 0 || settings.rateOverDistance > 0 || settings.bursts.empty();
    _isPlaying = settings.looping || burstsRemain || (hasRates && end < duration);
}

void ParticleSystem::Spawn(Vector3 origin, float age) {
    if (ParticleCount() >= settings.maxParticles) return;
    const Node& node = GetNode();
    const Ray start = PickStart();
    Particle particle{.position = start.origin,
                      .velocity = start.direction * Draw(settings.speed),
                      .color = settings.color,
                      .lifetime = std::max(Draw(settings.lifetime), MinDuration),
                      .scale = 1,
                      .size = Draw(settings.size),
                      .rotation = Draw(settings.rotation),
                      .spin = Draw(settings.spin),
                      .tumble = Draw(settings.tumble),
                      .phase = _random.Range(0.0f, 2 * Pi)};
    if (!settings.palette.empty())
        particle.color = particle.color * settings.palette[_random.Index(settings.palette.size())];
    // PickStart works in the node's space. World-space particles are offset from `origin`, not
    // from the node's present position, which keeps them spread along its path.
    if (!settings.localSpace) {
        particle.position = origin + node.TransformVector(particle.position);
        particle.velocity = node.TransformVector(particle.velocity);
        particle.scale = std::abs(node.WorldScale().x);
    }
    // Catches up on the part of the step since the particle was due. One that outlives its
    // lifetime here is still added, and removed by the next Advance.
    Integrate(particle, age);
    _particles.push_back(particle);
}

Ray ParticleSystem::PickStart() {
    const Quaternion facing = FromToRotation(Axis::Forward, settings.direction);
    const auto inDisc = [this](bool onRim) {
        return Vector3(onRim ? _random.OnUnitCircle() : _random.InsideUnitCircle(), 0);
    };
    Vector3 position = VectorZero, heading = settings.direction;
    switch (settings.shape) {
    case EmitterShape::Sphere:
        // The start is this heading times the radius, so particles move straight out from the
        // centre, and still scatter in all directions when the radius is 0.
        heading = settings.fromSurface ? _random.OnUnitSphere() : _random.InsideUnitSphere();
        position = heading * settings.radius;
        break;
    case EmitterShape::Circle:
        heading = facing * inDisc(settings.fromSurface);
        position = heading * settings.radius;
        break;
    case EmitterShape::Cone: {
        const Vector3 across = inDisc(settings.fromSurface);
        // The lean grows with the distance from the axis: with an angle of 25 degrees, a start
        // halfway out leans 12.5 and one on the rim 25.
        const float spread = Length(across) * settings.angle * DegToRad;
        heading = facing * (Normalized(across) * std::sin(spread) + Axis::Forward * std::cos(spread));
        position = facing * across * settings.radius;
        break;
    }
    case EmitterShape::Box:
        position = settings.box * (Vector3{_random.Value(), _random.Value(), _random.Value()} - 0.5f);
        break;
    }
    return settings.planar ? Ray(WithZ(position, 0), WithZ(heading, 0)) : Ray(position, heading);
}

void ParticleSystem::Integrate(Particle& particle, float seconds) const {
    Vector3 acceleration = settings.force + Axis::Down * (settings.gravity * StandardGravity);
    if (settings.flutter != 0) {
        const float angle = particle.phase + particle.age * FlutterRadiansPerSecond;
        acceleration +=
            settings.flutter * Vector3(std::sin(angle), 0, settings.planar ? 0 : std::cos(angle + particle.phase));
    }
    // Force, gravity and flutter are given along world axes, but the velocity of a local-space
    // particle is in the node's.
    if (settings.localSpace && acceleration != VectorZero)
        acceleration = GetNode().InverseTransformDirection(acceleration);
    // Dividing, rather than subtracting a share, keeps drag from reversing the motion however long
    // the step: a drag of 2 over 0.5 s halves the velocity. The position then uses the new
    // velocity.
    particle.velocity = (particle.velocity + acceleration * particle.scale * seconds) / (1 + settings.drag * seconds);
    particle.position += particle.velocity * seconds;
    particle.rotation += particle.spin * seconds;
    particle.age += seconds;
}

void ParticleSystem::TrackAttractor() {
    // With no target, the last tracked position is left standing.
    if (!_attractor) return;
    const auto* rect = _attractor->Get<UiRect>();
    // A UI target is aimed at by the centre of its rectangle, other nodes by their origin.
    _attractorPosition = _attractor->TransformPoint(rect ? Vector3(rect->LocalRect().Center(), 0) : VectorZero);
}

} // namespace Engine
