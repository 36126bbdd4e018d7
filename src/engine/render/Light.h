#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace Engine {

enum class LightKind { Sun, Lamp };

/// A sun shines along its node's forward axis and casts the shadows; a lamp lights what is within its range. A view is
/// lit by the first enabled sun, or by plain daylight when there is none, and by the lamp nearest to it.
class Light : public Component {
public:
    /// The first enabled sun, or null.
    static Light* Sun();

    LightKind kind = LightKind::Sun;
    Color color = Color::White; ///< a white sun of intensity 1 makes, with the default ambient light, a warm noon
    float intensity = 1;
    float shadowStrength = 1;
    float range = 10;

    void Describe(Fields& f) override;

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
