#pragma once

#include "engine/render/RenderSettings.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Gives a scene its sky, fog and ambient light: sets the atmosphere when enabled, and puts the one before it back
/// when disabled. Environments may be disabled in any order: one that goes while a newer one is enabled leaves the
/// newer one's atmosphere in force, and the newer one puts back, when it goes, what the older one had replaced.
/// Its fields are those of `Atmosphere`.
class Environment : public Component {
public:
    void Describe(Fields& f) override { _atmosphere.Describe(f); }

private:
    void OnEnable() override;
    void OnDisable() override;

    Atmosphere _atmosphere;
};

} // namespace Engine
