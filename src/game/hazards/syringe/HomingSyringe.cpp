/*
 * Drives a kinematic body through a small state machine: it patrols a spline or wanders, turns
 * towards a flying pig it can see, flashes, then dashes until it sticks to something or has gone
 * too far and flies back. FixedUpdate runs one state per step, and each change goes through Enter,
 * which clears the timers the states share. The pig's events set the in-flight flag that allows
 * the hunt, and its reset brings the syringe back to its start. Once stuck, LateUpdate alone moves
 * it, along with the surface it hit.
 */
#include "game/hazards/syringe/HomingSyringe.h"

#include "engine/animation/SplinePath.h"
#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/effects/ParticleSystem.h"
#include "game/flight/PigController.h"

namespace Vostrelin {

REGISTER_COMPONENT(HomingSyringe);

void HomingSyringe::Describe(Fields& f) {
    f.Optional("_spline", _spline);
    f("_patrolSpeed", _patrolSpeed);
    f("_startPercent", _startPercent);
    f("_wanderCenter", _wanderCenter);
    f("_wanderSize", _wanderSize);
    f("_wanderTurnSpeed", _wanderTurnSpeed);
    f("_detectionRadius", _detectionRadius);
    f("_requireLineOfSight", _requireLineOfSight);
    f("_turnSpeed", _turnSpeed);
    f("_minAimTime", _minAimTime);
    f("_maxAimTime", _maxAimTime);
    f("_launchDelay", _launchDelay);
    f("_aimLead", _aimLead);
    f("_attackSpeed", _attackSpeed);
    f("_attackAcceleration", _attackAcceleration);
    f("_attackHoming", _attackHoming);
    f("_maxAttackDistance", _maxAttackDistance);
    f("_stickDepth", _stickDepth);
    f("_stickLayers", _stickLayers);
    f.Optional("_flashVfx", _flashVfx);
    f("_alertSound", _alertSound);
}

namespace {
constexpr float CastRadius = 2;
constexpr float PatrolTurnSpeed = 360;
constexpr float AimedAngle = 2;
// Steer always flies forward with a limited turn, so a target inside its turning circle could be
// circled for ever; arrival therefore counts from this far off.
constexpr float ArriveDistance = 25;
constexpr float MaxLeadSeconds = 2;
constexpr std::size_t MaxHits = 16;

/// Faces `forward` with `up` on top, also when there is hardly a forward or it runs along `up`.
Quaternion SafeLookRotation(Vector3 forward, Vector3 up = Axis::Up) {
    if (Length(forward) < 0.001f) forward = Axis::Forward;
    // The limit is reached within about 2.6 degrees of `up` or its opposite, where the two
    // directions no longer define a roll.
    if (std::abs(Dot(Normalized(forward), Normalized(up))) > 0.999f) up = Axis::Forward;
    return LookRotation(forward, up);
}
} // namespace

void HomingSyringe::OnCreate() {
    const Node& node = GetNode();
    _rb = node.Require<RigidBody>();
    _rb->SetKinematic(true);
    _rb->SetUseGravity(false);
    _rb->SetInterpolation(true);
    // The start pose is kept relative to the parent, so ResetState returns to the right place even
    // if the parent has moved.
    _startParent = node.Parent();
    _startLocalPosition = node.LocalPosition();
    _startLocalRotation = node.LocalRotation();
    MeasureTipOffset();
}

// Finds how far the model reaches ahead of the node's origin, as the largest forward distance of a
// box corner: corners at -1 and 3 give 3. Particles are left out because they are not part of the
// body. Dash uses the result to cast from the tip.
void HomingSyringe::MeasureTipOffset() {
    const Node& node = GetNode();
    _tipOffset = 0;
    for (const Renderer* renderer : node.GetAllInChildren<Renderer>()) {
        if (dynamic_cast<const ParticleSystem*>(renderer)) continue;
        for (const Vector3& corner : renderer->WorldBounds().Corners())
            _tipOffset = std::max(_tipOffset, Dot(corner - node.Position(), node.Forward()));
    }
}

void HomingSyringe::OnPigChanged(PigController* previous, PigController& pig) {
    if (previous) {
        previous->OnResetAfterFly.Unsubscribe(this);
        previous->OnLaunch.Unsubscribe(this);
        previous->OnGround.Unsubscribe(this);
        previous->OnFinishLineCrossed.Unsubscribe(this);
    }
    // The flag told of the previous pig; the new one counts as grounded until its own launch is
    // heard.
    _pigInFlight = false;
    pig.OnResetAfterFly.Subscribe(this, &HomingSyringe::ResetState);
    pig.OnLaunch.Subscribe(this, [this] { _pigInFlight = true; });
    pig.OnGround.Subscribe(this, [this] { _pigInFlight = false; });
    pig.OnFinishLineCrossed.Subscribe(this, [this] { _pigInFlight = false; });
}

// Also runs each time the pig resets after a flight. It undoes what sticking leaves behind: the
// held surface and the disabled colliders. With a spline, the place at _startPercent overrides the
// saved start pose.
void HomingSyringe::ResetState() {
    Enter(State::Patrol);
    _pigInFlight = _disableCollidersNextStep = false;
    _stuckTo = nullptr;
    _wanderTarget.reset();
    _direction = 1;
    _percent = _startPercent;
    SetSolid(true);
    if (_flashVfx) _flashVfx->StopAndClear();
    if (_startParent && GetNode().Parent() != _startParent) GetNode().SetParent(_startParent, Keep::LocalPose);
    GetNode().SetLocalPosition(_startLocalPosition);
    GetNode().SetLocalRotation(_startLocalRotation);
    if (_spline) {
        const auto sample = _spline->Evaluate(_percent);
        GetNode().SetPositionAndRotation(sample.position,
                                         SafeLookRotation(sample.rotation * Axis::Forward, sample.rotation * Axis::Up));
    }
}

// Every state counts its time and distance from here. Clearing _flashTime makes each alert aim and
// flash anew before it launches.
void HomingSyringe::Enter(State state) {
    _state = state;
    _stateTime = 0;
    _attackTravelled = 0;
    _flashTime.reset();
}

void HomingSyringe::FixedUpdate() {
    // Colliders that touched the pig go off one step after the contact, and reading the flag
    // clears it.
    if (std::exchange(_disableCollidersNextStep, false)) SetSolid(false);
    // It hunts in the world of its pig, through the other racers' pigs and whatever they shed.
    if (const int realm = Pig() ? Physics::RealmOf(Pig()->GetNode()) : 0; realm != _realm)
        Physics::SetRealm(GetNode(), _realm = realm);
    _stateTime += Time::DeltaTime();
    // Alert, Attack and Stuck return straight away, so only a patrolling or returning syringe
    // looks for the pig.
    switch (_state) {
    case State::Alert: return Aim();
    case State::Attack: return Dash();
    case State::Stuck: return;
    case State::Patrol: _spline ? PatrolSpline() : Wander(); break;
    case State::Return: FlyBack(); break;
    }
    if (CanSeePig()) Enter(State::Alert);
}

// Spends the step's distance in legs, because it may run past an end of the path. With 10 to go
// and 4 left on an open path, the first leg moves 4, the direction flips and the second moves 6
// back. A closed path goes on from its other end instead. The limit of three legs ends the loop
// even if the path yields no movement.
void HomingSyringe::PatrolSpline() {
    float distance = _patrolSpeed * Time::DeltaTime();
    for (int leg = 0; leg < 3 && distance > 0.001f; ++leg) {
        const auto journey = _spline->Travel(_percent, distance * _direction);
        _percent = journey.fraction;
        distance -= std::abs(journey.moved);
        if (distance <= 0.001f) break;
        if (_spline->IsClosed())
            _percent = _direction > 0 ? 0 : 1;
        else
            _direction = -_direction;
    }
    const auto sample = _spline->Evaluate(_percent);
    const Quaternion facing =
        SafeLookRotation(sample.rotation * Axis::Forward * _direction, sample.rotation * Axis::Up);
    _rb->MovePosition(sample.position);
    _rb->MoveRotation(RotateTowards(_rb->Rotation(), facing, PatrolTurnSpeed * Time::DeltaTime()));
}

// Wander points are given in the space of the start parent; without one they are world points.
Vector3 HomingSyringe::FromParent(Vector3 point) const {
    return _startParent ? _startParent->TransformPoint(point) : point;
}

void HomingSyringe::Wander() {
    // Picks a new point when there is none or the last is reached. A size of 100 on an axis gives
    // offsets from -50 to 50 around the centre.
    if (!_wanderTarget || Distance(_rb->Position(), *_wanderTarget) <= ArriveDistance)
        _wanderTarget = FromParent(_wanderCenter +
                                   (Vector3{Random::Value(), Random::Value(), Random::Value()} - 0.5f) * _wanderSize);
    Steer(*_wanderTarget, _wanderTurnSpeed);
}

// Heads for the spot on the path where the patrol broke off, as _percent stands still during a
// hunt, or else for the wander centre. The doubled turn speed makes for a tighter curve home.
void HomingSyringe::FlyBack() {
    const Vector3 home = _spline ? _spline->Position(_percent) : FromParent(_wanderCenter);
    Steer(home, 2 * _wanderTurnSpeed);
    if (Distance(_rb->Position(), home) <= ArriveDistance) Enter(State::Patrol);
}

// Turns the nose towards the target and moves along the nose, not straight at the target. When it
// is practically there, the old heading is kept, since a zero vector has no direction.
void HomingSyringe::Steer(Vector3 target, float turnSpeed) const {
    Vector3 forward = _rb->Rotation() * Axis::Forward;
    if (Distance(target, _rb->Position()) > 0.01f)
        forward = RotateTowards(forward, Normalized(target - _rb->Position()), turnSpeed * Time::DeltaTime());
    _rb->MoveRotation(SafeLookRotation(forward));
    _rb->MovePosition(_rb->Position() + forward * (_patrolSpeed * Time::DeltaTime()));
}

bool HomingSyringe::IsPigFlying() {
    return Pig() && Pig()->GetNode().IsActive() && _pigInFlight;
}

// Cutting off the tail keeps the nearest hits only if the list runs from near to far;
// NearestObstacle depends on the same order.
void HomingSyringe::KeepNearestHits() {
    if (_hits.size() > MaxHits) _hits.resize(MaxHits);
}

// Passes over the parts of pigs and all syringes, this one included. The result points into _hits
// and is valid only until the next cast refills it. With skipStartingInside, hits at distance zero
// are ignored, so a dash can leave a surface it already overlaps.
const RaycastHit* HomingSyringe::NearestObstacle(bool skipStartingInside) const {
    const auto found = std::ranges::find_if(_hits, [=](const RaycastHit& hit) {
        return (!skipStartingInside || hit.distance > 0) && !PigOfPart(*hit.collider) &&
               !hit.collider->GetNode().GetInParent<HomingSyringe>();
    });
    return found == _hits.end() ? nullptr : &*found;
}

bool HomingSyringe::CanSeePig() {
    if (!IsPigFlying()) return false;
    const Vector3 toPig = Pig()->GetNode().Position() - _rb->Position();
    if (Length(toPig) > _detectionRadius) return false;
    if (!_requireLineOfSight) return true;
    Physics::RaycastAll(_rb->Position(), toPig, Length(toPig), _hits, {_stickLayers, Triggers::Ignore, _realm});
    KeepNearestHits();
    return !NearestObstacle(false);
}

// Leads the pig by the time the dash would need to reach it. At distance 100 and speed 50 that is
// 2 seconds, so a pig moving at 10 is led by 20 with _aimLead at 1. Longer times are capped at 2
// seconds. Callers must check IsPigFlying first, as the pig is used unchecked.
Vector3 HomingSyringe::AimPoint() {
    const Vector3 pig = Pig()->GetNode().Position();
    if (_aimLead <= 0 || _attackSpeed <= 0) return pig;
    return pig + Pig()->VelocityVector() *
                     (_aimLead * std::min(Distance(_rb->Position(), pig) / _attackSpeed, MaxLeadSeconds));
}

void HomingSyringe::Aim() {
    if (!IsPigFlying()) return Enter(State::Return);
    const Quaternion wanted = SafeLookRotation(AimPoint() - _rb->Position());
    const Quaternion turned = RotateTowards(_rb->Rotation(), wanted, _turnSpeed * Time::DeltaTime());
    _rb->MoveRotation(turned);
    // After the flash it keeps turning with the pig for _launchDelay, and the direction is fixed
    // only at launch.
    if (_flashTime) {
        if (_stateTime - *_flashTime < _launchDelay) return;
        _attackDirection = turned * Axis::Forward;
        Enter(State::Attack);
    } else if ((Angle(turned, wanted) <= AimedAngle && _stateTime >= _minAimTime) || _stateTime >= _maxAimTime) {
        _flashTime = _stateTime;
        if (_flashVfx) _flashVfx->Play();
        if (!_alertSound.empty()) Audio::Play(_alertSound);
    }
}

void HomingSyringe::Dash() {
    const Vector3 position = _rb->Position();
    if (_attackHoming > 0 && IsPigFlying() && Distance(AimPoint(), position) > 1)
        _attackDirection =
            RotateTowards(_attackDirection, Normalized(AimPoint() - position), _attackHoming * Time::DeltaTime());
    const Vector3 direction = _attackDirection;
    // _attackAcceleration is the time taken to reach full speed, not a rate: at 0.5, a dash 0.1
    // old moves at a fifth of _attackSpeed. Zero means full speed at once.
    const float throttle = _attackAcceleration > 0 ? Clamp01(_stateTime / _attackAcceleration) : 1;
    const float length = _attackSpeed * throttle * Time::DeltaTime();

    // Sweeps from the tip over exactly this step's path before moving, so that a fast dash cannot
    // jump over a thin wall. Pigs are filtered out of the hits; touching one is handled by
    // OnCollisionEnter.
    Physics::SphereCastAll(position + direction * _tipOffset, CastRadius, direction, length, _hits,
                           {_stickLayers, Triggers::Ignore, _realm});
    KeepNearestHits();
    if (const RaycastHit* hit = NearestObstacle(true))
        return StickTo(hit->collider->GetNode(), hit->point - direction * (_tipOffset - _stickDepth),
                       SafeLookRotation(direction));
    _rb->MoveRotation(SafeLookRotation(direction));
    _rb->MovePosition(position + direction * length);
    if ((_attackTravelled += length) >= _maxAttackDistance) Enter(State::Return);
}

// Sticks to a pig's part in any state but Stuck, so a pig that bumps into a patrolling syringe
// carries it off too.
void HomingSyringe::OnCollisionEnter(const Collision& collision) {
    if (_state == State::Stuck || !PigOfPart(*collision.collider)) return;
    StickTo(collision.collider->GetNode(), _rb->Position(), _rb->Rotation());
    _disableCollidersNextStep = true;
}

// Stores the pose relative to the surface and leaves the node's parent alone; LateUpdate turns it
// back into a world pose each frame.
void HomingSyringe::StickTo(Node& surface, Vector3 position, Quaternion rotation) {
    Enter(State::Stuck);
    _stuckTo = surface;
    _stuckLocalPosition = surface.InverseTransformPoint(position);
    _stuckLocalRotation = Inverse(surface.Rotation()) * rotation;
}

void HomingSyringe::LateUpdate() {
    // When the surface is switched off the syringe lets go but remains Stuck, staying where it was
    // until ResetState.
    if (_stuckTo && !_stuckTo->IsActive()) _stuckTo = nullptr;
    if (_stuckTo)
        GetNode().SetPositionAndRotation(_stuckTo->TransformPoint(_stuckLocalPosition),
                                         _stuckTo->Rotation() * _stuckLocalRotation);
}

void HomingSyringe::SetSolid(bool solid) const {
    // Inactive children are included, so that a part switched on later does not come back with the
    // wrong setting.
    for (Collider* collider : GetNode().GetAllInChildren<Collider>(Search::IncludeInactive))
        collider->SetEnabled(solid);
}

} // namespace Vostrelin
