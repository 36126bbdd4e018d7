#pragma once

#include "engine/render/RenderSettings.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Gives a scene its sky, fog and ambient light: sets the atmosphere when enabled, and puts the one before it back
/// when disabled. Its fields are those of `Atmosphere`.
class Environment : public Component {
public:
    void Describe(Fields& f) override { _atmosphere.Describe(f); }

private:
    void OnEnable() override;
    void OnDisable() override;

    Atmosphere _atmosphere;
    Atmosphere _replaced;
};

} // namespace Engine
