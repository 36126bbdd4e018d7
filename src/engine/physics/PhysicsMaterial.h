#pragma once

namespace Engine {

class Fields;

/// How two materials' values are mixed. When the two disagree, the later in this list holds.
enum class PhysicsCombine { Average, Minimum, Multiply, Maximum };

struct PhysicsMaterial {
    float friction = 0.6f;
    float bounciness = 0;
    PhysicsCombine frictionCombine = PhysicsCombine::Average;
    PhysicsCombine bounceCombine = PhysicsCombine::Average;

    float FrictionWith(const PhysicsMaterial& other) const;
    float BouncinessWith(const PhysicsMaterial& other) const;
    void Describe(Fields& f);
};

} // namespace Engine
