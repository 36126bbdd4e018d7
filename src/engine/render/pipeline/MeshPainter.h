#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/gl/MeshStore.h"
#include "engine/render/gl/Shader.h"
#include "engine/render/pipeline/Lighting.h"

#include <unordered_map>
#include <unordered_set>

namespace Engine {

class ShadowMap;

/// Turns draw lists into GL calls: sorts them, joins equal things into instanced batches, and picks for each batch
/// the cheapest shader that can draw it.
class MeshPainter {
public:
    /// `softShadows` as `SetSoftShadows` takes it.
    MeshPainter(Gpu& gpu, int softShadows);

    /// How widely each pixel looks into the shadow map: 0 once, 1 four times within a texel, 2 and 3 over wider
    /// squares (`RenderSettings::softShadowQuality`). A change makes the shaders anew as they are used.
    void SetSoftShadows(int quality);

    /// A rasteriser that bins on this thread and shades on its own only once it is handed the work (a software one)
    /// gets it in parts of about this many triangles, a draw counting as `DrawCost` of them, so that it shades the
    /// first while the rest are binned. 0 hands it over only at the end of a pass.
    int handOverAfter = 0;
    static constexpr int DrawCost = 125;

    /// The view and light of the calls that follow. `shadows` may be null.
    void Begin(const View& view, const Lighting& lighting, const ShadowMap* shadows);

    void DrawCasters(DrawList& list, const View& sun);
    /// From near to far, so that hidden fragments are not shaded.
    void DrawOpaque(DrawList& list);
    /// By sorting order, then from far to near.
    void DrawTranslucent(DrawList& list);
    /// At `SkyDome::Depth`, only where nothing has been drawn yet, each pixel taken by the first in the list's own
    /// order that covers it.
    void DrawBehind(DrawList& list);

    /// Notes the shader variants that a look may need as the view moves, in the shadows' reach or not, shining or not,
    /// in the fog volume or not, and faded out by what draws it: the rasteriser compiles each the first time it draws
    /// with it, which takes milliseconds. `glossyMesh` is for a mesh whose vertices shine.
    void Foresee(const Material& material, bool receivesShadows, bool glossyMesh);
    /// Sets the state that a custom draw of the translucent pass starts in; the colours' mask stays set for it.
    void PrepareCustom() const;
    /// `Foresee` for each item of the list, with what is known of its mesh.
    void Foresee(DrawList& list);
    /// Draws a speck, which covers no pixel, with up to `count` of the variants foreseen and not made yet, in the
    /// state that they will be drawn in. Returns how many it drew.
    std::size_t DrawForeseen(std::size_t count);
    bool ForeseesMore() const { return !_foreseen.empty(); }
    /// Drops the variants that nothing has drawn with since `Gl::Shader::Uses` counted `uses`: a look that needs one
    /// again is foreseen anew.
    void DropVariantsUnusedSince(std::uint64_t uses);

private:
    using Item = DrawList::Item;

    struct Batch {
        const Item* first = nullptr;
        const Mesh* mesh = nullptr;
        std::uint32_t features = 0;
        bool mirrored = false;
        std::vector<Gl::Placement> placements;
        std::size_t firstPlacement = 0; ///< in the uploaded placements of all batches
    };

    struct Variant {
        std::unique_ptr<Gl::Shader> shader;
        int viewNumber = 0; ///< of the view whose uniforms it holds
    };

    template <class Predicate>
    void Select(DrawList& list, Predicate wanted);
    /// Fills `_batches` from `_selected`, and uploads their placements. Unless `reorder`, only neighbours are joined.
    /// `casters` batches the versions of the meshes that cast shadows.
    std::span<Batch> MakeBatches(Vector3 origin, bool reorder, bool casters = false);
    std::uint32_t FeaturesOf(const Item& item, const DrawList& list);
    /// Those of a look wherever it is seen from: near, in the shadows' reach and in the fog volume; `fadedOut` as its
    /// opacity lowered would draw it.
    std::uint32_t LookFeatures(const Material& material, bool receivesShadows, bool glossyMesh,
                               bool fadedOut = false) const;
    Gl::Shader& UseVariant(std::uint32_t features);
    void SetViewUniforms(Gl::Shader& shader) const;
    void SetMistUniforms(Gl::Shader& shader) const;
    void SetMaterial(Gl::Shader& shader, const Material& material);
    /// Whether translucent things leave the alpha, which holds what the sea of fog leaves of the opaque surfaces.
    bool KeepsAlpha() const;
    void DrawShaded(const Batch& batch);
    /// Over what is drawn, after laying its depth if the material writes depth.
    void DrawBlended(const Batch& batch);
    void Draw(const Batch& batch, bool caster = false);
    /// Hands the work binned so far to the rasteriser once there is enough of it.
    void HandOverIfDue();

    Gpu& _gpu;
    Gl::MeshStore& _meshes;
    int _softShadows;
    Gl::Shader _depthShader{"depth"};
    std::unordered_map<std::uint32_t, Variant> _variants;
    /// Variants to draw the speck with, each with a look that needs it, by their features and the state that the
    /// look draws them in.
    std::unordered_map<std::uint64_t, Material> _foreseen;
    /// The variants drawn so far, each in the states that it has been drawn in, keyed as `_foreseen` is.
    std::unordered_set<std::uint64_t> _drawnWays;
    /// The looks whose variants have been foreseen, each wherever it is seen from, keyed as `_foreseen` is.
    std::unordered_set<std::uint64_t> _foreseenLooks;
    Mesh _speck;

    int _viewNumber = 0;
    View _view;
    Lighting _lighting;
    const ShadowMap* _shadows = nullptr;
    bool _behind = false;    ///< while the things drawn behind everything are selected
    std::size_t _binned = 0; ///< work drawn since the rasteriser was last handed it, as in `handOverAfter`

    struct Selected {
        const Item* item;
        float distance;
        std::uint32_t features;
    };
    std::vector<Selected> _selected;
    std::vector<Batch> _batches; ///< never shrinks, to keep the placements' memory
    std::vector<Gl::Placement> _placements;
    std::unordered_multimap<const Mesh*, std::size_t> _batchesByMesh;
};

} // namespace Engine
