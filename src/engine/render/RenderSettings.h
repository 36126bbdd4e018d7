#pragma once

#include "engine/render/Sky.h"

#include <optional>
#include <span>
#include <string_view>

namespace Engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

/// Distance fog, applied as surfaces are drawn, at no cost. Nothing is drawn beyond the end of a linear fog.
struct Fog {
    bool enabled = true;
    Color color = Color::FromRgb(0xd3ecff);
    FogMode mode = FogMode::Linear;
    float density = 0.002f;
    float start = 200;
    float end = 1200;

    void Describe(Fields& f);
};

/// Fog that thickens with distance and towards the ground, over opaque things and not translucent ones: each surface
/// works it out for its own pixels.
struct CustomFogVolume {
    bool enabled = false;
    Color fogColor{0.7f, 0.8f, 0.9f, 1};
    float fogDensity = 0.02f;
    bool useDistanceFog = true;
    float distanceStart = 10;
    float distanceEnd = 300;
    float distanceDensity = 1;
    bool useHeightFog = true;
    float heightMin = -5;
    float heightMax = 30;
    float heightDensity = 1;
    bool useNoise = false;
    float noiseScale = 0.01f;
    float noiseIntensity = 0.3f;
    Vector2 noiseSpeed{0.5f, 0.3f};
    bool applySkyFog = true;

    bool IsActive() const { return enabled && (useDistanceFog || useHeightFog); }
    void Describe(Fields& f);
};

/// A sea of fog, solid below the lower height and gone above the upper: a full-screen pass of post-processing.
struct AltitudeFogVolume {
    Color fogColor = Color::White;
    float fogHeightMin = 0;
    float fogHeightMax = 0;

    bool IsActive() const { return fogHeightMin < fogHeightMax; }
    void Describe(Fields& f);
};

/// The light and air of a place.
struct Atmosphere {
    std::optional<Sky> sky = Sky{}; ///< without one, cameras show their background colour
    Fog fog;
    Color ambientColor{0.66f, 0.71f, 0.82f, 1}; ///< from above
    Color groundColor{0.60f, 0.53f, 0.49f, 1};  ///< ambient light from below
    CustomFogVolume customFog;
    AltitudeFogVolume altitudeFog;

    void Describe(Fields& f);
};

/// `Automatic` is multisampling on a graphics card and the cheaper filter on a software rasteriser.
enum class AntiAliasing { Automatic, Off, Filter, Multisample };

/// How much sharper textures stay when seen at a slant, at the cost of more reads of each: none, 4 samples, 16.
enum class AnisotropicFiltering { Disable, Enable, ForceEnable };

/// A named set of the settings that cost the most, from the cheapest up.
struct QualityLevel {
    std::string_view name;
    float renderScale;
    float shadowDistance;
    int shadowResolution;
    AntiAliasing antiAliasing;
    float detail;
};

std::span<const QualityLevel> QualityLevels();
/// The level whose values the settings start with.
inline constexpr int DefaultQualityLevel = 2;

/// Everything that holds for all cameras. Change it at any time, through `Rendering::Settings()`.
struct RenderSettings {
    Atmosphere atmosphere;

    float shadowDistance = 110;    ///< 0 switches shadows off
    bool sunShadows = true;        ///< whether the sun casts shadows at all
    int shadowResolution = 0;      ///< the side of the shadow map in pixels, 256..4096; 0 suits it to the graphics card
    float shadowNormalBias = 1.3f; ///< in shadow-map texels: how far a surface looks up its shadow off itself
    float shadowDepthBias = 1.5f;  ///< how far casters are pushed back in the shadow map, in steps of their depth slope
    /// Four looks into the shadow map for each pixel rather than one. The renderer turns it off as it starts on the
    /// software rasteriser, for which they cost too much.
    bool softShadows = true;
    /// How wide the soft shadows' filter spreads, 1..3: four looks within a texel, nine over three texels, twenty-five
    /// over five. The wider, the blurrier the shadows' edges and the more each pixel costs.
    int softShadowQuality = 1;
    int lamps = 1;         ///< how many lamps near the camera light surfaces: 0 or 1, the most a surface takes
    float renderScale = 1; ///< the world's resolution, 0.1..2; the interface always has the full one
    /// The share of `renderScale` that a software rasteriser draws the world at, 0.1..1; a graphics card draws it at
    /// `renderScale` itself. There each of the world's pixels costs the processor, and at 0.65 of the window's
    /// resolution the lobby, a flight and the results look as they do at the whole of it: the interface, which holds
    /// the sharpest edges, is drawn at the whole.
    float softwareScale = 0.65f;
    float detail = 1;    ///< scales the distances at which meshes turn coarser and small things are dropped
    int maxLodLevel = 0; ///< how many of each mesh's finest versions are never drawn, 0..3, as far as it has coarser
    /// Whether each particle's quad turns to the camera's position rather than lying flat to the view: seen at the
    /// edges of a wide view, the quads there face the eye, where flat to the view they show slanted.
    bool billboardsFaceCamera = false;
    bool hideOccluded = true; ///< whether what solids surely hide is left out, which changes no pixel
    AntiAliasing antiAliasing = AntiAliasing::Automatic;
    int multisamples = 4; ///< samples to a pixel when multisampling, up to the card's limit; 0 or 1 is none
    AnisotropicFiltering anisotropicFiltering = AnisotropicFiltering::Disable;
    int mipmapLimit = 0;  ///< how many of the finest mipmap levels of each texture are left out, 0..3
    int verticalSync = 0; ///< how many of the display's refreshes each frame waits for; 0 shows it at once
    int qualityLevel = DefaultQualityLevel; ///< the one of `QualityLevels()` applied last

    float speedBlur = 0;  ///< 0..1
    float saturation = 0; ///< from -100, grey, to 100
    /// See `Material::focusRadius`.
    Vector3 focusPoint{0, -100000, 0};

    /// Each setting but the atmosphere, which is a scene's look, under its field's name. Reading keeps the render
    /// scale and the mipmap limit in their ranges.
    void Describe(Fields& f);
};

} // namespace Engine
