#include "engine/render/pipeline/MeshPainter.h"

#include "engine/render/Gpu.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/pipeline/ShadowMap.h"
#include "engine/render/pipeline/SkyDome.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <numbers>

namespace Engine {
namespace {

/// The defines of the surface shader. The material's pattern is kept in the bits above them.
enum Feature : std::uint32_t {
    Lit = 1,
    Shadow = 2,
    Gloss = 4,
    Textured = 8,
    Translucent = 16,
    Masked = 32,
    DenseFog = 64,
    FarMist = 128,
    Behind = 256,
    SeaOfFog = 512,
    LowMist = 1024,
    Unfogged = 2048,
    /// The fog volume, by the parts of it that its view uses, so that a pixel works out no part that adds nothing.
    VolumeFog = FarMist | LowMist
};
constexpr std::array FeatureNames{"LIT",       "SHADOW",   "GLOSS",  "TEXTURE",    "TRANSLUCENT", "MASKED",
                                  "DENSE_FOG", "MIST_FAR", "BEHIND", "SEA_OF_FOG", "MIST_LOW",    "NO_FOG"};
constexpr int PatternShift = FeatureNames.size();

/// Highlights on anything that looks smaller are not worth their fragments.
constexpr float GlossVisibleAbove = 0.02f;
/// A thing that looks smaller, a radius of some six pixels in a picture 960 high, is lit as if in the sun: it covers
/// too few pixels for a shadow across it to show, and each of them would pay the shadow map's filtered read.
constexpr float ShadowSeenAbove = 0.012f;

/// The features of a look that `FeaturesOf` leaves out where the view does not show them: out of the shadows' reach
/// or too small to show one, too small to shine, clear of the fog volume.
constexpr std::uint32_t Situational = Shadow | Gloss | VolumeFog;

Vector3 Rgb(const Color& color) {
    return {color.r, color.g, color.b};
}

double ThreadSeconds() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

bool IsTranslucent(const DrawList::Item& item) {
    return item.custom || item.material->IsTranslucent();
}

/// The parts of the volume that lay something over a pixel.
std::uint32_t MistParts(const CustomFogVolume& volume) {
    return (volume.useDistanceFog && volume.distanceDensity != 0 ? FarMist : 0u) |
           (volume.useHeightFog && volume.heightDensity != 0 ? LowMist : 0u);
}

/// Whether the volume leaves a box clear: wholly above its height fog, and nearer the eye than its distance fog begins.
/// Its shader would find nothing there to lay over a pixel.
bool OutOfMist(const Mist& mist, const Bounds& box) {
    const CustomFogVolume& volume = mist.volume;
    const bool low = volume.useHeightFog && volume.heightDensity != 0 && box.Min().y < volume.heightMax;
    const bool far = volume.useDistanceFog && volume.distanceDensity != 0 &&
                     Length(glm::abs(box.center - mist.eye) + box.extents) > volume.distanceStart;
    return !low && !far;
}

Vector4 FogTerms(const Fog& fog) {
    if (!fog.enabled) return Vector4(0);
    const float span = std::max(fog.end - fog.start, 1e-3f);
    switch (fog.mode) {
    case FogMode::Exponential: return {0, 0, fog.density, 0};
    case FogMode::ExponentialSquared: return {0, 0, 0, fog.density * fog.density};
    default: return {1 / span, -fog.start / span, 0, 0};
    }
}

/// What a material changes of the state that its variant is drawn in, beside its features: the rasteriser's driver
/// compiles a program again for another depth test, and for a translucent thing that lays its depth first.
std::uint64_t WayOf(std::uint32_t features, const Material& material) {
    const bool laysDepth = (features & Translucent) && (material.depthWrite || material.blend == BlendMode::Opaque);
    return features | std::uint64_t{material.depthTest} << 32 | std::uint64_t{laysDepth} << 33;
}

/// `keepAlpha` leaves the alpha that the opaque surfaces wrote.
void SetDepthAndBlending(bool translucent, bool keepAlpha = false) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(!translucent);
    Gl::SetEnabled(GL_BLEND, translucent);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, !keepAlpha);
}

} // namespace

MeshPainter::MeshPainter(Gpu& gpu, int softShadows)
    : _gpu(gpu), _meshes(gpu.Resource<Gl::MeshStore>()), _softShadows(softShadows) {
    _speck.name = "speck";
    _speck.positions.assign(3, VectorZero);
    _speck.indices = {0, 1, 2};
    _speck.MarkChanged();
}

void MeshPainter::SetSoftShadows(int quality) {
    if (std::exchange(_softShadows, quality) != quality) _variants.clear();
}

void MeshPainter::Begin(const View& view, const Lighting& lighting, const ShadowMap* shadows) {
    ++_viewNumber;
    _view = view;
    _lighting = lighting;
    _shadows = shadows;
}

template <class Predicate>
void MeshPainter::Select(DrawList& list, Predicate wanted) {
    _selected.clear();
    for (const Item& item : list.Items()) {
        if (!wanted(item)) continue;
        const Vector3 offset = item.bounds.center - _view.position;
        _selected.push_back(
            {&item, _view.orthographic ? Dot(offset, _view.Forward()) : Length(offset), FeaturesOf(item, list)});
    }
}

void MeshPainter::DrawCasters(DrawList& list, const View& sun) {
    Select(list, [](const Item& item) { return item.options.castShadows; });
    for (Selected& caster : _selected)
        caster.features = 0;
    _gpu.stats.casters += static_cast<int>(_selected.size());
    SetDepthAndBlending(false);
    _depthShader.Use();
    _depthShader.Set("uToClip", sun.RelativeToClip());
    if (_shadows) {
        // In place of a clear, and counted as none: every texel under the outline at the far plane.
        const Gl::Placement unmoved = Gl::Place(Matrix4(1), VectorZero);
        _meshes.SetPlacements(std::span(&unmoved, 1));
        glDisable(GL_CULL_FACE);
        glDepthFunc(GL_ALWAYS);
        glDepthRangef(1, 1);
        _meshes.Draw(_shadows->Cleared(), 0, 1);
        glDepthRangef(0, 1);
        glDepthFunc(GL_LEQUAL);
        _shadows->OffsetCasters();
    }
    const int triangles = _gpu.stats.triangles;
    for (const Batch& batch : MakeBatches(sun.position, true, true))
        Draw(batch, true);
    _gpu.stats.casterTriangles += _gpu.stats.triangles - triangles;
}

void MeshPainter::DrawOpaque(DrawList& list) {
    Select(list, [](const Item& item) { return item.visible && !IsTranslucent(item); });
    std::ranges::stable_sort(_selected, {}, [](const Selected& selected) {
        return std::pair(selected.item->options.sortingOrder, selected.distance);
    });
    SetDepthAndBlending(false);
    for (const Batch& batch : MakeBatches(_view.position, true)) {
        DrawShaded(batch);
        HandOverIfDue();
    }
}

void MeshPainter::DrawTranslucent(DrawList& list) {
    Select(list, [](const Item& item) { return item.visible && IsTranslucent(item); });
    std::ranges::stable_sort(_selected, {}, [](const Selected& selected) {
        return std::pair(selected.item->options.sortingOrder, -selected.distance);
    });
    for (const Batch& batch : MakeBatches(_view.position, false)) {
        if (!batch.first->custom) {
            DrawBlended(batch);
            HandOverIfDue();
            continue;
        }
        PrepareCustom();
        batch.first->custom(_gpu, _view);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void MeshPainter::PrepareCustom() const {
    SetDepthAndBlending(true, KeepsAlpha());
    glDisable(GL_CULL_FACE);
}

void MeshPainter::DrawBlended(const Batch& batch) {
    SetDepthAndBlending(true, KeepsAlpha());
    const Material& material = *batch.first->material;
    if (material.depthWrite || material.blend == BlendMode::Opaque) {
        glDepthMask(GL_TRUE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        DrawShaded(batch);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, !KeepsAlpha());
    }
    DrawShaded(batch);
}

bool MeshPainter::KeepsAlpha() const {
    return _lighting.seaOfFog.IsActive();
}

void MeshPainter::Foresee(const Material& material, bool receivesShadows, bool glossyMesh) {
    // Whatever draws it may fade it out.
    for (const bool fadedOut : {false, true}) {
        if (fadedOut && material.IsTranslucent()) break;
        const std::uint32_t most = LookFeatures(material, receivesShadows, glossyMesh, fadedOut);
        if (!_foreseenLooks.insert(WayOf(most, material)).second) continue;
        const std::uint32_t chance = most & Situational;
        for (std::uint32_t some = chance;; some = (some - 1) & chance) {
            // The volume comes whole or not at all.
            if ((some & VolumeFog) != 0 && (some & VolumeFog) != (chance & VolumeFog)) continue;
            const std::uint32_t features = (most & ~chance) | some;
            const std::uint64_t way = WayOf(features, material);
            if (!_drawnWays.contains(way) && !_foreseen.contains(way)) {
                Material& look = _foreseen.emplace(way, material).first->second;
                if (fadedOut) look.opacity /= 2;
            }
            if (some == 0) break;
        }
    }
}

void MeshPainter::Foresee(DrawList& list) {
    for (const Item& item : list.Items())
        if (!item.custom) Foresee(*item.material, item.options.receiveShadows, _meshes.IsGlossy(*item.mesh));
}

std::size_t MeshPainter::DrawForeseen(std::size_t count) {
    std::size_t drawn = 0;
    Item item{.mesh = &_speck, .caster = &_speck};
    Batch batch{.first = &item, .mesh = &_speck, .placements = {Gl::Placement(1)}};
    while (drawn < count && !_foreseen.empty()) {
        const auto [way, material] = *_foreseen.begin();
        _foreseen.erase(_foreseen.begin());
        if (_drawnWays.contains(way)) continue;
        const auto features = static_cast<std::uint32_t>(way);
        ++drawn;
        item.material = &material;
        batch.features = features;
        _meshes.SetPlacements(batch.placements);
        if (features & Translucent) {
            DrawBlended(batch);
        } else {
            SetDepthAndBlending(false);
            DrawShaded(batch);
        }
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    return drawn;
}

void MeshPainter::DropVariantsUnusedSince(std::uint64_t uses) {
    const std::size_t count = _variants.size();
    std::erase_if(_variants, [&](const auto& entry) {
        const Gl::Shader* shader = entry.second.shader.get();
        return !shader || shader->LastUse() < uses;
    });
    if (_variants.size() == count) return;
    std::erase_if(_drawnWays, [&](std::uint64_t way) { return !_variants.contains(static_cast<std::uint32_t>(way)); });
    _foreseenLooks.clear();
}

void MeshPainter::DrawBehind(DrawList& list) {
    _behind = true;
    Select(list, [](const Item&) { return true; });
    _behind = false;
    SetDepthAndBlending(false);
    // In the order given, each triangle taking only the pixels that nothing nearer nor drawn before it took.
    glDepthFunc(GL_LESS);
    glDepthRangef(SkyDome::Depth, SkyDome::Depth);
    for (const Batch& batch : MakeBatches(_view.position, false))
        DrawShaded(batch);
    glDepthRangef(0, 1);
    glDepthFunc(GL_LEQUAL);
}

std::span<MeshPainter::Batch> MeshPainter::MakeBatches(Vector3 origin, bool reorder, bool casters) {
    std::size_t count = 0;
    _batchesByMesh.clear();
    for (const auto& [item, distance, features] : _selected) {
        const Mesh* mesh = casters ? item->caster : item->mesh;
        const bool mirrored = glm::determinant(glm::mat3(item->localToWorld)) < 0;
        const auto [begin, end] = _batchesByMesh.equal_range(mesh);
        auto joined = std::find_if(begin, end, [&](const auto& entry) {
            const Batch& batch = _batches[entry.second];
            // A copy out of the fog volume joins copies in it, which draws it alike and saves a call.
            return mesh && (reorder || entry.second + 1 == count) &&
                   (batch.features | VolumeFog) == (features | VolumeFog) && batch.mirrored == mirrored &&
                   (batch.first->material == item->material || *batch.first->material == *item->material);
        });
        if (joined == end) {
            if (count == _batches.size()) _batches.emplace_back();
            Batch& batch = _batches[count];
            batch.first = item;
            batch.mesh = mesh;
            batch.features = features;
            batch.mirrored = mirrored;
            batch.placements.clear();
            joined = _batchesByMesh.emplace(mesh, count++);
        }
        _batches[joined->second].features |= features;
        _batches[joined->second].placements.push_back(Gl::Place(item->localToWorld, origin));
    }
    _placements.clear();
    for (Batch& batch : std::span(_batches.data(), count)) {
        batch.firstPlacement = _placements.size();
        _placements.insert(_placements.end(), batch.placements.begin(), batch.placements.end());
    }
    _meshes.SetPlacements(_placements);
    return {_batches.data(), count};
}

std::uint32_t MeshPainter::FeaturesOf(const Item& item, const DrawList& list) {
    if (item.custom) return 0;
    const Material& material = *item.material;
    const float size = material.unlit ? 0 : list.ApparentSize(item.bounds);
    const bool large = size > GlossVisibleAbove;
    std::uint32_t features = LookFeatures(material, item.options.receiveShadows, large && _meshes.IsGlossy(*item.mesh));
    // Those of the look that the view leaves out here: see `Situational`. Drawn behind everything, a thing takes the
    // volume as it stands on the far plane.
    if (!large) features &= ~Gloss;
    if ((features & Shadow) && (size <= ShadowSeenAbove || !list.InShadowReach(item.bounds))) features &= ~Shadow;
    if ((features & VolumeFog) && !_behind && OutOfMist(_lighting.mist, item.bounds)) features &= ~VolumeFog;
    return features;
}

std::uint32_t MeshPainter::LookFeatures(const Material& material, bool receivesShadows, bool glossyMesh,
                                        bool fadedOut) const {
    std::uint32_t features = material.texture ? Textured : 0u;
    const bool translucent = fadedOut || material.IsTranslucent();
    if (translucent) {
        features |= Translucent | static_cast<std::uint32_t>(material.pattern) << PatternShift;
        if (material.focusRadius > 0 || material.clipBox) features |= Masked;
    }
    // Without fog a surface passes on no share of it to each pixel, as the sky and the fog's own wall do.
    if (!material.fog)
        features |= Unfogged;
    else if (_lighting.fog.mode != FogMode::Linear)
        features |= DenseFog;
    // The volume lies under translucent things, and on the sky only if it says so.
    const CustomFogVolume& volume = _lighting.mist.volume;
    const std::uint32_t mist = volume.IsActive() ? MistParts(volume) : 0;
    if (mist && !translucent && (!_behind || volume.applySkyFog)) features |= _behind ? mist | Behind : mist;
    // Every opaque look of a view under the sea of fog takes it, so that it needs no more variants than one without.
    if (_lighting.seaOfFog.IsActive() && !translucent) features |= SeaOfFog;
    if (material.unlit) return features;

    if (_shadows && receivesShadows) features |= Shadow;
    if (material.gloss > 0 || glossyMesh) features |= Gloss;
    return features | Lit;
}

Gl::Shader& MeshPainter::UseVariant(std::uint32_t features) {
    Variant& variant = _variants[features];
    if (!variant.shader) {
        std::string defines = fmt::format("#define PATTERN {}\n", features >> PatternShift);
        for (std::size_t bit = 0; bit < FeatureNames.size(); ++bit)
            if (features >> bit & 1) defines += fmt::format("#define {}\n", FeatureNames[bit]);
        if (_softShadows > 0) defines += fmt::format("#define SOFT_SHADOW {}\n", _softShadows);
        variant.shader = std::make_unique<Gl::Shader>("surface", defines);
    }
    variant.shader->Use();
    if (std::exchange(variant.viewNumber, _viewNumber) != _viewNumber) SetViewUniforms(*variant.shader);
    return *variant.shader;
}

void MeshPainter::SetViewUniforms(Gl::Shader& shader) const {
    shader.Set("uToClip", _view.RelativeToClip());
    shader.Set("uForward", _view.Forward());
    shader.Set("uToSun", _lighting.toSun);
    shader.Set("uSunColor", Rgb(_lighting.sunColor));
    shader.Set("uSkyAmbient", Rgb(_lighting.skyAmbient));
    shader.Set("uGroundAmbient", Rgb(_lighting.groundAmbient));
    // Every lit thing takes the lamp, which lights nothing beyond its range: a vertex costs less than a program more.
    shader.Set("uLamp", Vector4(_lighting.lampPosition - _view.position, std::max(_lighting.lampRange, 1e-6f)));
    shader.Set("uLampColor", Rgb(_lighting.lampColor));
    shader.Set("uFogColor", Rgb(_lighting.fog.color));
    shader.Set("uShadowMap", ShadowMap::TextureUnit);
    SetMistUniforms(shader);
    if (const AltitudeFogVolume& sea = _lighting.seaOfFog; sea.IsActive()) {
        // What the fog leaves of the surface, so that a surface clear of it, or a view clear of it, stays whole.
        const float perHeight = sea.fogColor.a / (sea.fogHeightMax - sea.fogHeightMin);
        shader.Set("uSea",
                   Vector3(1 + (_view.position.y - sea.fogHeightMax) * perHeight, perHeight, 1 - sea.fogColor.a));
    }
    if (!_shadows) return;
    shader.Set("uToShadowMap", _shadows->FromRelative(_view.position));
    shader.Set("uShadowTexel", 1 / static_cast<float>(_shadows->Size()));
    shader.Set("uShadow",
               Vector3(_shadows->TexelWidth() * _shadows->normalBias, _shadows->Reach(), _lighting.shadowStrength));
}

void MeshPainter::SetMistUniforms(Gl::Shader& shader) const {
    const Mist& mist = _lighting.mist;
    const CustomFogVolume& volume = mist.volume;
    if (!volume.IsActive()) return;
    shader.Set("uFar", mist.farClip);
    shader.Set("uMistColor", volume.fogColor);
    // The shader takes exp2 of the density, and the swirls' waves in turns.
    const float density = volume.fogDensity * std::numbers::log2e_v<float>;
    const auto inverseSpan = [](float from, float to) { return 1 / std::max(to - from, 1e-3f); };
    shader.Set("uMistDistance", Vector3(volume.distanceStart, inverseSpan(volume.distanceStart, volume.distanceEnd),
                                        volume.useDistanceFog ? volume.distanceDensity * density : 0));
    shader.Set("uMistHeight", Vector3(volume.heightMax - mist.eye.y, inverseSpan(volume.heightMin, volume.heightMax),
                                      volume.useHeightFog ? volume.heightDensity * density : 0));
    constexpr double TurnsPerRadian = 0.5 * std::numbers::inv_pi;
    const double radiansPerMetre = volume.noiseScale * 6.0;
    const auto turns = [&](int axis, int at) {
        return static_cast<float>((mist.eye[axis] * radiansPerMetre + volume.noiseSpeed[at] * mist.seconds) *
                                  TurnsPerRadian);
    };
    shader.Set("uMistNoise", Vector4(static_cast<float>(radiansPerMetre * TurnsPerRadian),
                                     volume.useNoise ? volume.noiseIntensity : 0, turns(0, 0), turns(2, 1)));
}

void MeshPainter::SetMaterial(Gl::Shader& shader, const Material& material) {
    shader.Set("uColor", material.color.WithAlpha(material.color.a * material.opacity));
    shader.Set("uEmission", Rgb(material.emission));
    shader.Set("uSurface", Vector3(material.gloss, material.desaturation, material.doubleSided ? 1 : 0));
    shader.Set("uFog", material.fog ? FogTerms(_lighting.fog) : Vector4(0));
    shader.Set("uUv", Vector4(material.uvScale, material.uvOffset));
    if (material.texture) _gpu.Bind(*material.texture);
    if (!material.IsTranslucent()) return;

    shader.Set("uCoverage", material.blend == BlendMode::Additive ? 0.0f : 1.0f);
    shader.Set("uFocus",
               Vector4(_lighting.focusPoint - _view.position, material.focusRadius > 0 ? 1 / material.focusRadius : 0));
    const ClipBox box = material.clipBox.value_or(ClipBox{.worldToBox = Matrix4(0)});
    shader.Set("uToClipBox", box.worldToBox * Trs(_view.position, NoRotation, VectorOne));
    shader.Set("uClipSoftness", std::max(box.softness, 1e-4f));
}

void MeshPainter::DrawShaded(const Batch& batch) {
    const Material& material = *batch.first->material;
    SetMaterial(UseVariant(batch.features), material);
    Gl::SetEnabled(GL_DEPTH_TEST, material.depthTest);
    _drawnWays.insert(WayOf(batch.features, material));
    Draw(batch);
}

void MeshPainter::Draw(const Batch& batch, bool caster) {
    const Mesh& mesh = *batch.mesh;
    Gl::SetEnabled(GL_CULL_FACE, !batch.first->material->doubleSided);
    glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
    const double start = _gpu.meshTally ? ThreadSeconds() : 0;
    _meshes.Draw(mesh, batch.firstPlacement, batch.placements.size());
    const std::size_t triangles = mesh.TriangleCount() * batch.placements.size();
    const std::size_t vertices = mesh.VertexCount() * batch.placements.size();
    _gpu.CountDraw(triangles);
    _gpu.stats.vertices += static_cast<int>(vertices);
    _binned += triangles + DrawCost;
    if (_gpu.meshTally) {
        MeshTally& tally = (*_gpu.meshTally)[mesh.name.empty() ? "(unnamed)" : mesh.name];
        tally.drawSeconds += ThreadSeconds() - start;
        (caster ? tally.casterTriangles : tally.triangles) += static_cast<double>(triangles);
        ++tally.drawCalls;
        tally.copies += static_cast<double>(batch.placements.size());
        tally.vertices += static_cast<double>(vertices);
    }
}

void MeshPainter::HandOverIfDue() {
    if (handOverAfter <= 0 || _binned < static_cast<std::size_t>(handOverAfter)) return;
    _binned = 0;
    glFlush();
}

} // namespace Engine
