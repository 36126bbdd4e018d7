#pragma once

#include "game/levels/food/FoodController.h"

namespace Engine {
class Camera;
}

namespace Vostrelin {

class HouseFoodIndicator;

/// Food bursting out of a point: the pieces fly and spin, then one after another fly to a target on the screen and
/// shrink away as they arrive, each with a light tap. The pieces are made at the first play and kept.
class FoodExplosion final : public Component {
public:
    /// `foodSize` is taken for the callers' sake; the pieces are always whole.
    Task<> Play(FoodType foodType, FoodSize foodSize, Vector3 center, Ref<Node> target);

    void Initialize(FoodType foodType, FoodSize foodSize);
    void Activate(Vector3 center);
    Task<> ExplodePhysics();
    Task<> ReturnToTarget(Ref<Node> target);
    Task<> ReturnSinglePieceStaggered(size_t index, Ref<Node> target, float delay);
    void Deactivate();

    size_t PieceCount() const { return _pieces.size(); }

    void Describe(Fields& f) override;

private:
    void Step(size_t index, float dt);
    /// Where the ray through the target's screen point meets the plane through `start` that faces the camera.
    Vector3 EndPoint(Vector3 start, const Node& target) const;

    std::vector<Template> _foodPrefabs;
    Vector2 _throwForce{10, 15};
    Vector2 _upwardForce{4, 8};
    float _gravity = -9.81f;
    float _explodeTime = 0.8f;
    Vector2 _spawnCountRandom{8, 12};
    float _initialDelay = 0.5f;
    Vector2 _spinForceRange{180, 720};
    float _spinDamping = 0.98f;
    float _returnDelayBetweenPieces = 0.05f;
    float _returnDuration = 0.5f;
    float _shrinkTime = 0.2f;

    Ref<Camera> _camera;
    std::vector<Ref<Node>> _pieces;
    std::vector<Vector3> _velocities;
    std::vector<Vector3> _positions;
    std::vector<Vector3> _angularVelocities;
    std::vector<Quaternion> _rotations;
    bool _initialized = false;
};

/// Marks where food is spawned; it has no behaviour of its own.
class FoodSpawner final : public Component {};

} // namespace Vostrelin
