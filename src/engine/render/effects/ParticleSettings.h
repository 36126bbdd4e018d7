#pragma once

#include "engine/core/Curve.h"
#include "engine/core/Gradient.h"
#include "engine/render/MeshAsset.h"
#include "engine/ui/Sprite.h"

#include <vector>

namespace Engine {

class Fields;

/// A value that each particle draws for itself. In JSON: a number, or [min, max].
struct ParticleRange {
    float min = 0, max = 0;

    ParticleRange(float value = 0) : min(value), max(value) {}
    ParticleRange(float least, float greatest) : min(least), max(greatest) {}

    void Read(const Reader& reader);
    void Write(Writer& writer) const;
};

/// In JSON: a count, or [time, count].
struct ParticleBurst {
    float time = 0;
    int count = 1;

    void Read(const Reader& reader);
    void Write(Writer& writer) const;
};

/// Where particles start and which way they go. A cone and a box send them along `direction`; a circle lies across it.
enum class EmitterShape { Sphere, Cone, Circle, Box };

enum class ParticleLook { Glow, Disc, Puff, Ring, Star, Sparkle, Square, Feather };

/// All that a particle system is told. Any of it may be changed at any time. Lengths grow with the node's scale, so
/// under a canvas they are canvas units.
struct ParticleSettings {
    bool playOnEnable = false;
    bool looping = false;
    float duration = 1;
    float simulationSpeed = 1;
    bool unscaledTime = false;
    /// Otherwise particles stay behind when the node moves.
    bool localSpace = false;
    /// The node is destroyed once it and all systems below it have finished.
    bool destroyWhenDone = false;
    int maxParticles = 200;

    float rate = 0; ///< A second.
    float rateOverDistance = 0;
    std::vector<ParticleBurst> bursts;

    EmitterShape shape = EmitterShape::Sphere;
    Vector3 direction = Axis::Up;
    float radius = 0;
    float angle = 25; ///< Of a cone, from its axis.
    Vector3 box = VectorOne;
    bool fromSurface = false; ///< Of a sphere or a circle, and not from within.
    bool planar = false;      ///< Keeps to the x-y plane, for the interface.

    ParticleRange lifetime = 1;
    ParticleRange speed = 0;
    ParticleRange size = 1;
    ParticleRange rotation = 0;
    ParticleRange spin = 0;   ///< Degrees a second.
    ParticleRange tumble = 0; ///< Degrees a second of turning over, as paper does.
    Color color;
    std::vector<Color> palette; ///< Each particle takes one, times `color`.

    float gravity = 0; ///< In multiples of 9.81.
    Vector3 force = VectorZero;
    float drag = 0;
    float flutter = 0; ///< Acceleration of a sway from side to side.
    Curve sizeOverLife = Curve::Constant(1);
    Gradient colorOverLife;
    /// How much of the way to the attractor a particle has been drawn, over its life.
    Curve attraction = Curve::FromEase(Ease::InCubic);

    ParticleLook look = ParticleLook::Glow;
    Sprite sprite;    ///< Replaces the look.
    MeshAsset mesh;   ///< Replaces both, and is lit.
    float aspect = 1; ///< Width over height.
    /// Above zero, particles point the way they go and lengthen by this many seconds of travel.
    float stretch = 0;
    bool lieFlat = false; ///< Level, and not facing the camera.

    void Describe(Fields& f);
};

} // namespace Engine
