/*
 * Declares a capsule collider that stands along Y by default, 2 tall with radius 0.5.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// The order matters: `BuildShape` uses the value as an index into the scale, and steps on from it
// to the other two axes.
enum class CapsuleAxis { X, Y, Z };

/// A cylinder with round ends. Its height includes them.
class CapsuleCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    CapsuleAxis Direction() const { return _direction; }
    void SetDirection(CapsuleAxis direction);
    void Describe(Fields& f) override;

private:
    Simulation::Shape BuildShape(Vector3 scale) const override;

    float _radius = 0.5f;
    float _height = 2;
    CapsuleAxis _direction = CapsuleAxis::Y;
};

} // namespace Engine
