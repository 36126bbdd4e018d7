#pragma once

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

    /// How the things added next take part. The pipeline sets it from each renderer before calling `Submit`.
    struct Options {
        bool visible = true; ///< false when only its shadow can be in view
        bool castShadows = false;
        bool receiveShadows = false;
        int sortingOrder = 0;
    };

    struct Item {
        const Mesh* mesh = nullptr; ///< null for a custom draw
        const Material* material = nullptr;
        Matrix4 localToWorld{1};
        Bounds bounds;
        Options options;
        CustomDraw custom;
    };

    const View& GetView() const { return _view; }
    Options options;

    /// Geometry that changes every frame is a member `Mesh`: `Clear`, fill, `MarkChanged`, `Add`.
    void Add(const Mesh& mesh, const Matrix4& localToWorld, const Material& material);
    /// Each copy is culled by itself; those in view are drawn in one call.
    void AddInstanced(const Mesh& mesh, std::span<const Matrix4> localToWorld, const Material& material);
    /// Sorted among the translucent things, as if it stood at `position`.
    void AddCustom(Vector3 position, CustomDraw draw);

    /// Whether something within this world box can show, itself or by its shadow.
    bool Matters(const Bounds& box, bool castsShadows) const;

    /// Starts over. `sun` is the view from which shadows are cast, if any are.
    void Begin(const View& view, const View* sun);
    std::vector<Item>& Items() { return _items; }

private:
    View _view;
    Frustum _frustum{_view};
    std::optional<Frustum> _sunFrustum;
    std::vector<Item> _items;
};

} // namespace Engine
