/*
 * Holds the table of quality presets and gives each settings struct a function that passes its
 * members, with their names, to a `Fields` object. The same calls serve reading and any other
 * pass, so a name here is the key a value is found under. The atmosphere passes its two fog
 * volumes on as nested fields. Limits are applied after the calls and only when reading, so values
 * set in code go out as they are.
 */
#include "engine/render/RenderSettings.h"

#include "engine/json/Fields.h"

namespace Engine {
namespace {

// The position in this table is the level's number, which `Rendering::SetQualityLevel` takes and
// `qualityLevel` stores, so reordering changes what a stored number means. The third row repeats
// the initial values of `RenderSettings`, as `DefaultQualityLevel` is 2: change them together. In
// the first row the distance of 0 leaves its shadow resolution without effect.
constexpr std::array Levels{
    QualityLevel{"Low", 0.75f, 0, 1024, AntiAliasing::Off, 0.6f},
    QualityLevel{"Medium", 1, 60, 1024, AntiAliasing::Filter, 0.8f},
    QualityLevel{"High", 1, 110, 0, AntiAliasing::Automatic, 1},
    QualityLevel{"Ultra", 1, 200, 4096, AntiAliasing::Multisample, 1.5f},
};

} // namespace

std::span<const QualityLevel> QualityLevels() {
    return Levels;
}

void Fog::Describe(Fields& f) {
    f("enabled", enabled);
    f("color", color);
    f("mode", mode);
    f("density", density);
    f("start", start);
    f("end", end);
}

void CustomFogVolume::Describe(Fields& f) {
    f("enabled", enabled);
    f("fogColor", fogColor);
    f("fogDensity", fogDensity);
    f("useDistanceFog", useDistanceFog);
    f("distanceStart", distanceStart);
    f("distanceEnd", distanceEnd);
    f("distanceDensity", distanceDensity);
    f("useHeightFog", useHeightFog);
    f("heightMin", heightMin);
    f("heightMax", heightMax);
    f("heightDensity", heightDensity);
    f("useNoise", useNoise);
    f("noiseScale", noiseScale);
    f("noiseIntensity", noiseIntensity);
    f("noiseSpeed", noiseSpeed);
    f("applySkyFog", applySkyFog);
    // The limits below apply to what was just read; a `fogDensity` of 1.7, for instance, becomes
    // 1.
    if (!f.IsReading()) return;
    fogDensity = Clamp01(fogDensity);
    distanceStart = std::max(distanceStart, 0.0f);
    distanceEnd = std::max(distanceEnd, 0.0f);
    distanceDensity = Clamp(distanceDensity, 0, 10);
    heightDensity = Clamp(heightDensity, 0, 5);
    noiseScale = Clamp(noiseScale, 0.001f, 0.5f);
    noiseIntensity = Clamp01(noiseIntensity);
}

void AltitudeFogVolume::Describe(Fields& f) {
    f("fogColor", fogColor);
    f("fogHeightMin", fogHeightMin);
    f("fogHeightMax", fogHeightMax);
    if (!f.IsReading()) return;
    // Both heights are held to one range, so a layer wholly outside it collapses: 350 and 500 both
    // become 300, and `IsActive` is then false.
    fogHeightMin = Clamp(fogHeightMin, -200, 300);
    fogHeightMax = Clamp(fogHeightMax, -200, 300);
}

void RenderSettings::Describe(Fields& f) {
    f("shadowDistance", shadowDistance);
    f("sunShadows", sunShadows);
    f("shadowResolution", shadowResolution);
    f("shadowNormalBias", shadowNormalBias);
    f("shadowDepthBias", shadowDepthBias);
    f("softShadows", softShadows);
    f("softShadowQuality", softShadowQuality);
    f("lamps", lamps);
    f("renderScale", renderScale);
    f("softwareScale", softwareScale);
    f("detail", detail);
    f("maxLodLevel", maxLodLevel);
    f("billboardsFaceCamera", billboardsFaceCamera);
    f("hideOccluded", hideOccluded);
    f("antiAliasing", antiAliasing);
    f("multisamples", multisamples);
    f("anisotropicFiltering", anisotropicFiltering);
    f("mipmapLimit", mipmapLimit);
    f("verticalSync", verticalSync);
    f("qualityLevel", qualityLevel);
    f("speedBlur", speedBlur);
    f("saturation", saturation);
    f("focusPoint", focusPoint);
    if (!f.IsReading()) return;
    renderScale = Clamp(renderScale, 0.1f, 2.f);
    softwareScale = Clamp(softwareScale, 0.1f, 1.f);
    // Integers go through `std::clamp`: a limit of 5 becomes 3.
    mipmapLimit = std::clamp(mipmapLimit, 0, 3);
    softShadowQuality = std::clamp(softShadowQuality, 1, 3);
    maxLodLevel = std::clamp(maxLodLevel, 0, 3);
}

void Atmosphere::Describe(Fields& f) {
    f("sky", sky);
    f("fog", fog);
    f("ambientColor", ambientColor);
    f("groundColor", groundColor);
    f("customFog", customFog);
    f("altitudeFog", altitudeFog);
}

} // namespace Engine
