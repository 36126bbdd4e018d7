/*
 * Plays a burst of food pieces in two phases: free flight under simple physics, then a staggered
 * flight to a target. Play runs the steps in order, and the steps share parallel arrays of pieces,
 * positions, velocities and rotations under one index. Motion is computed in those arrays and
 * copied to the nodes, so the return flight can start exactly where the physics left a piece.
 * Initialize must come before the others, since it sizes the arrays, and Activate resets the state
 * for each play.
 */
#include "game/pet/FoodExplosion.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
#include "game/levels/food/HouseFoodIndicator.h"

namespace Vostrelin {

REGISTER_COMPONENT(FoodExplosion);
REGISTER_COMPONENT(FoodSpawner);

void FoodExplosion::Describe(Fields& f) {
    f("_foodPrefabs", _foodPrefabs);
    f.Optional("_throwForce", _throwForce);
    f.Optional("_upwardForce", _upwardForce);
    f.Optional("_gravity", _gravity);
    f.Optional("_explodeTime", _explodeTime);
    f.Optional("_spawnCountRandom", _spawnCountRandom);
    f.Optional("_initialDelay", _initialDelay);
    f.Optional("_spinForceRange", _spinForceRange);
    f.Optional("_spinDamping", _spinDamping);
    f.Optional("_returnDelayBetweenPieces", _returnDelayBetweenPieces);
    f.Optional("_returnDuration", _returnDuration);
    f.Optional("_shrinkTime", _shrinkTime);
}

Task<> FoodExplosion::Play(FoodType foodType, FoodSize foodSize, Vector3 center, Ref<Node> target) {
    Initialize(foodType, foodSize);
    co_await Delay(_initialDelay);
    Activate(center);
    co_await ExplodePhysics();
    co_await ReturnToTarget(target);
    Deactivate();
}

void FoodExplosion::Initialize(FoodType foodType, FoodSize) {
    // The flag is set before any work, so the first call alone decides the camera, the number of
    // pieces and their food; later calls leave them as they are.
    if (std::exchange(_initialized, true)) return;
    if (Camera* main = Camera::Main()) _camera = Ref(*main);
    const int count = Random::Range(static_cast<int>(_spawnCountRandom.x), static_cast<int>(_spawnCountRandom.y));
    std::vector<const Template*> matching;
    for (const Template& prefab : _foodPrefabs) {
        const HouseFoodIndicator* indicator = prefab.Prototype().Get<HouseFoodIndicator>();
        if (indicator && indicator->FoodType() == foodType) matching.push_back(&prefab);
    }
    if (matching.empty()) {
        Log::Warning("[FoodExplosion] No food templates found for {}", EnumName(foodType));
        return;
    }
    for (int i = 0; i < count; ++i) {
        const Ref<Node> piece = Instantiate(*matching[Random::Index(matching.size())], Ref(GetNode()));
        // From here on, the piece's position, rotation and scale are driven by this component.
        if (HouseFoodIndicator* indicator = piece->Get<HouseFoodIndicator>()) indicator->SetAnimatorEnable(false);
        piece->SetActive(false);
        _pieces.push_back(piece);
    }
    // All four arrays must keep the length of the piece list, since each step indexes them without
    // a check.
    _velocities.assign(_pieces.size(), Vector3(0));
    _positions.assign(_pieces.size(), Vector3(0));
    _angularVelocities.assign(_pieces.size(), Vector3(0));
    _rotations.assign(_pieces.size(), Quaternion(1, 0, 0, 0));
}

void FoodExplosion::Activate(Vector3 center) {
    for (size_t i = 0; i < _pieces.size(); ++i) {
        Node& piece = *_pieces[i];
        piece.SetActive(true);
        _positions[i] = center + Random::InsideUnitSphere() * 0.5f;
        _rotations[i] = Random::Rotation();
        piece.SetPosition(_positions[i]);
        piece.SetRotation(_rotations[i]);
        // The previous return shrank the piece to nothing, so a replay has to restore its full
        // size.
        piece.SetLocalScale(Vector3(1));
        const Vector3 random = Random::OnUnitSphere();
        // Upward and leaning toward the effect's own -z: where it stands turns the lean.
        const Vector3 direction =
            GetNode().TransformDirection(Normalized(Vector3(random.x, std::abs(random.y), random.z - 0.5f)));
        // The extra lift is added after the direction was transformed, so it points along the
        // world's y however the effect is turned.
        _velocities[i] = direction * Random::Range(_throwForce.x, _throwForce.y) +
                         Vector3(0, Random::Range(_upwardForce.x, _upwardForce.y), 0);
        _angularVelocities[i] = Random::OnUnitSphere() * Random::Range(_spinForceRange.x, _spinForceRange.y);
    }
}

void FoodExplosion::Step(size_t i, float dt) {
    // Velocity changes before position, so the move already includes this frame's gravity.
    _velocities[i].y += _gravity * dt;
    _positions[i] += _velocities[i] * dt;
    // Multiplying on the right applies the spin in the piece's own axes.
    _rotations[i] = _rotations[i] * Euler(_angularVelocities[i] * dt);
    _angularVelocities[i] *= _spinDamping;
    // A piece whose node is gone is still simulated but no longer shown, which keeps the indices
    // in step.
    if (_pieces[i]) {
        _pieces[i]->SetPosition(_positions[i]);
        _pieces[i]->SetRotation(_rotations[i]);
    }
}

Task<> FoodExplosion::ExplodePhysics() {
    for (float t = 0; t < _explodeTime;) {
        const float dt = Time::DeltaTime();
        t += dt;
        for (size_t i = 0; i < _pieces.size(); ++i)
            Step(i, dt);
        co_await NextFrame();
    }
}

Task<> FoodExplosion::ReturnToTarget(Ref<Node> target) {
    std::vector<Task<>> returns;
    // The delay grows with the index: at the default 0.05 s, piece 10 waits 0.5 s.
    for (size_t i = 0; i < _pieces.size(); ++i)
        returns.push_back(ReturnSinglePieceStaggered(i, target, static_cast<float>(i) * _returnDelayBetweenPieces));
    for (Task<>& piece : returns)
        co_await std::move(piece);
}

// Solves for the distance along the ray to the plane. With the camera at the origin looking along
// +z, the normal is (0, 0, -1); for a start at depth 10 and a ray straight ahead, -10 / -1 gives
// 10. The piece thus ends at its starting depth, in line with the target on screen. With no
// camera, a ray parallel to the plane or a hit behind the origin, the piece stays at its start.
Vector3 FoodExplosion::EndPoint(Vector3 start, const Node& target) const {
    if (!_camera) return start;
    // Under a screen canvas a position is already a screen point.
    const Vector3 screen = target.Get<UiRect>() ? target.Position() : _camera->WorldToScreenPoint(target.Position());
    const Ray ray = _camera->ScreenPointToRay(Vector2(screen.x, screen.y));
    const Vector3 normal = -_camera->GetNode().Forward();
    const float facing = Dot(ray.direction, normal);
    if (std::abs(facing) < 1e-6f) return start;
    const float distance = Dot(start - ray.origin, normal) / facing;
    return distance < 0 ? start : ray.origin + ray.direction * distance;
}

Task<> FoodExplosion::ReturnSinglePieceStaggered(size_t index, Ref<Node> target, float delay) {
    for (float waited = 0; waited < delay;) {
        const float dt = Time::DeltaTime();
        waited += dt;
        // The waiting piece goes on falling and spinning, so it does not hang in the air until its
        // turn.
        Step(index, dt);
        co_await NextFrame();
    }
    const Vector3 start = _positions[index];
    // The end is fixed once, when this piece sets off; a target that moves later is not followed.
    const Vector3 end = target ? EndPoint(start, *target) : start;
    for (float t = 0; t < _returnDuration;) {
        t += Time::DeltaTime();
        // A vanished piece ends its return here, without the tap.
        if (!_pieces[index]) co_return;
        Node& piece = *_pieces[index];
        piece.SetPosition(Lerp(start, end, std::min(1.f, t / _returnDuration)));
        // With the defaults, shrinking starts at 0.3 s of 0.5 s; at 0.4 s, 0.1 s is left and the
        // scale is 0.5. The last frame may overshoot, which the clamp turns into scale 0.
        const float left = _returnDuration - t;
        if (left <= _shrinkTime) {
            const float shrunk = std::clamp(1 - left / _shrinkTime, 0.f, 1.f);
            piece.SetLocalScale(Vector3(1 - shrunk));
        }
        co_await NextFrame();
    }
    Haptics::Play(HapticPreset::LightImpact);
}

void FoodExplosion::Deactivate() {
    // The nodes are only hidden, as the next play uses them again.
    for (const Ref<Node>& piece : _pieces)
        if (piece) piece->SetActive(false);
}

} // namespace Vostrelin
