#pragma once

#include "engine/render/Occlusion.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/View.h"

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace Engine {

class Gpu;
class Mesh;
struct Material;

/// What renderers want drawn in one view. Meshes and materials are not copied: they must outlive the view's drawing,
/// so keep them as members.
class DrawList {
public:
    /// Draws with its own shader. Premultiplied blending and the depth test are on, depth writing and culling off.
    using CustomDraw = std::function<void(Gpu&, const View&)>;

    static constexpr int DepthTextureUnit = 2;

    /// How the things added next take part. The pipeline sets it from each renderer before calling `Submit`.
    struct Options {
        bool castShadows = false;
        bool receiveShadows = false;
        int sortingOrder = 0;
    };

    struct Item {
        const Mesh* mesh = nullptr;   ///< null for a custom draw
        const Mesh* caster = nullptr; ///< the version that casts its shadow: `mesh`, or coarser
        const Material* material = nullptr;
        Matrix4 localToWorld{1};
        Bounds bounds;
        Options options;
        bool visible = true; ///< false when only its shadow can be in view
        CustomDraw custom;
    };

    const View& GetView() const { return _view; }
    Options options;
    /// How many of each mesh's finest versions are passed over, as far as it has coarser ones. `Begin` sets it to 0.
    int finestSkipped = 0;

    /// Geometry that changes every frame is a member `Mesh`: `Clear`, fill, `MarkChanged`, `Add`.
    void Add(const Mesh& mesh, const Matrix4& localToWorld, const Material& material);
    /// Draws `mesh` and casts the shadow of `caster`, for geometry posed every frame from the two versions that
    /// `DetailFor` chose.
    void Add(const Mesh& mesh, const Mesh& caster, const Matrix4& localToWorld, const Material& material);
    /// Each copy is culled by itself; those in view are drawn in one call.
    void AddInstanced(const Mesh& mesh, std::span<const Matrix4> localToWorld, const Material& material);
    /// Sorted among the translucent things, as if it stood at `position`.
    void AddCustom(Vector3 position, CustomDraw draw);

    /// Whether something within this world box can show, itself or by its shadow.
    bool Matters(const Bounds& box, bool castsShadows) const;
    /// Whether a receiver within this world box begins nearer than shadows reach, so that it is drawn with them.
    bool InShadowReach(const Bounds& box) const;
    /// Which of up to 64 world boxes, all within `around`, the shadow of something added so far may fall on, with a
    /// margin for the shadow map's filter: a bit for each, in order. What no shadow falls on can be lit without a look
    /// into the map.
    std::uint64_t ShadowFallsOn(const Bounds& around, std::span<const Bounds> boxes) const;

    /// The radius of a world box on screen, as a share of half the picture's height.
    float ApparentSize(const Bounds& box) const;
    /// The versions of a mesh, itself or coarser ones, that will do within a world box.
    struct Detail {
        const Mesh* drawn;
        const Mesh* caster; ///< a shadow map has fewer texels than the picture has pixels
    };
    /// `Add` applies it by itself.
    Detail DetailFor(const Mesh& mesh, const Bounds& box) const;

    /// Starts over. `sun` is the view from which shadows are cast, if any are, onto what lies nearer than
    /// `shadowReach` along the view. `detail` scales the distances at which meshes turn coarser and small things are
    /// dropped.
    void Begin(const View& view, const std::optional<View>& sun, float detail, float shadowReach = Infinity);
    /// The fog over the things added next that take it: the more of one it hides, the sooner it turns coarser.
    /// `Begin` clears it.
    void SetFog(const Fog& fog);
    /// The share of a box's nearest point that the fog leaves to be seen, 0..1.
    float Clearness(const Bounds& box) const;
    /// Leaves out of the view what the solids of the opaque things in it surely hide (`Mesh::solids`), which may
    /// still cast its shadow. Call once all is added.
    void HideOccluded();
    /// Leaves out of the view what lies wholly within one of the rectangles, in its viewport's coordinates, which
    /// something drawn later covers; it may still cast its shadow.
    void HideCovered(std::span<const Rect> covered);
    std::vector<Item>& Items() { return _items; }

private:
    /// Whether the box is in the sun's view and its shadow can fall where shadows show.
    bool CastsInView(const Bounds& box) const;
    const Mesh& DetailAt(const Mesh& mesh, float size) const;
    /// The size at which a caster's detail is chosen, from its apparent `size` and its size in the shadow map.
    float CasterSize(const Bounds& box, float size) const;
    void Add(const Mesh& mesh, const Mesh* caster, const Matrix4& localToWorld, const Material& material);

    View _view;
    float _sizeScale = 1;
    float _sunSizeScale = 0; ///< a world radius times it is a share of the shadow map's half width
    ViewVolume _volume{_view};
    std::optional<ViewVolume> _sunVolume;
    /// Where shadows show: the view as far as they reach.
    std::optional<ViewVolume> _shadowedVolume;
    Vector3 _toShadow{0}; ///< the way that light falls
    float _shadowedFloor = 0;
    float _sunDepth = 0;
    float _shadowReach = 0;
    std::optional<Fog> _fog;
    std::vector<Item> _items;
    /// Of `ShadowFallsOn`: the casters whose shadows may fall within its `around`.
    mutable std::vector<const Bounds*> _shading;
    Occlusion _occlusion;
};

} // namespace Engine
