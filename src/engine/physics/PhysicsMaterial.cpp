/*
 * Mixes the surface values of two materials into the one value that holds for the pair.
 */
#include "engine/physics/PhysicsMaterial.h"

#include "engine/json/Fields.h"

#include <algorithm>

namespace Engine {
namespace {

float Combine(PhysicsCombine mode, float a, float b) {
    switch (mode) {
    case PhysicsCombine::Minimum: return std::min(a, b);
    case PhysicsCombine::Multiply: return a * b;
    case PhysicsCombine::Maximum: return std::max(a, b);
    case PhysicsCombine::Average: break;
    }
    return (a + b) / 2;
}

} // namespace

float PhysicsMaterial::FrictionWith(const PhysicsMaterial& other) const {
    // The enum's order decides, so both materials give the same answer whichever is asked. Average
    // against Multiply picks Multiply: frictions of 0.6 and 0.5 give 0.3, not 0.55.
    return Combine(std::max(frictionCombine, other.frictionCombine), friction, other.friction);
}

float PhysicsMaterial::BouncinessWith(const PhysicsMaterial& other) const {
    return Combine(std::max(bounceCombine, other.bounceCombine), bounciness, other.bounciness);
}

void PhysicsMaterial::Describe(Fields& f) {
    f("friction", friction);
    f("bounciness", bounciness);
    f("frictionCombine", frictionCombine);
    f("bounceCombine", bounceCombine);
}

} // namespace Engine
