#pragma once

#include "engine/animation/cameras/CameraRig.h"

namespace Engine {

/// An authored camera jolt that code fires at any strength. Every brain feels it, at any distance.
class ImpulseSource : public Component {
public:
    CameraImpulse impulse;

    void GenerateImpulse(float strength = 1) const;

    void Describe(Fields& f) override;
};

} // namespace Engine
