#pragma once

#include "engine/render/RenderSettings.h"
#include "engine/render/View.h"

namespace Engine {

/// Fog by distance and height that each opaque surface lays over itself, by where it stands, and the sky too if the
/// volume says so: what a pass over the drawn scene would give by its depth, without reading it.
struct Mist {
    CustomFogVolume volume;
    float seconds = 0; ///< drifts the swirls
    Vector3 eye{0};    ///< the camera's place, also while the sky is drawn from its centre
    float farClip = 1; ///< the camera's: what is drawn behind everything stands there
};

/// The light that one view is drawn in. The defaults are a sunny day without fog.
struct Lighting {
    Vector3 toSun = glm::normalize(Vector3(-0.45f, 0.76f, -0.47f));
    Color sunColor{0.42f, 0.35f, 0.20f, 1}; ///< what the sun adds to the ambient light
    float shadowStrength = 1;
    Color skyAmbient = Atmosphere{}.ambientColor;
    Color groundAmbient = Atmosphere{}.groundColor;

    Vector3 lampPosition{0};
    float lampRange = 0;
    Color lampColor = Color::Black;

    Fog fog{.enabled = false};
    Mist mist;
    /// The sea of fog that a pass lays over the view: each opaque surface writes into the alpha how much of it the fog
    /// leaves, and translucent things leave the alpha as it is.
    AltitudeFogVolume seaOfFog;
    Vector3 focusPoint{0};

    /// From over the viewer's left shoulder: for models in the interface and on icons.
    static Lighting Studio(const View& view) {
        return {.toSun = view.rotation * glm::normalize(Vector3(-0.45f, 0.6f, -0.66f))};
    }
};

} // namespace Engine
