#pragma once

#include "engine/core/Geometry.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <functional>
#include <memory>
#include <optional>

namespace Engine {

class DrawList;
class Gpu;
class Node;

/// Renderers that stay together under one node, such as a character's parts. While `reach` gives a world box around
/// all of them, the culling tests that box once for each view: when neither it nor its shadow matters there, it
/// passes over each of them without working out its bounds, and so without reading its nodes' poses. A renderer
/// whose node is no longer under `root` is culled by its own bounds.
struct RendererGroup {
    Ref<Node> root;
    std::function<std::optional<Bounds>()> reach;

private:
    friend class RenderSystem;
    /// What the last view's culling found: the number of that collection, and whether the box matters to it without
    /// and with the shadows, or a view with no box.
    mutable uint64_t _collection = 0;
    mutable bool _boxed = false;
    mutable bool _matters[2] = {};
};

/// A component that is drawn while it is enabled. Subclasses that override `OnEnable`, `OnDisable` or `Describe`
/// call the ones here.
class Renderer : public Component {
public:
    Material material;
    bool castShadows = true; ///< translucent materials never do
    bool receiveShadows = true;
    /// Hides it without disabling it, so that it goes on running and still has bounds.
    bool forcedOff = false;
    /// Among translucent things, and among the canvases of the interface, a higher order is drawn later.
    int sortingOrder = 0;
    /// Submitted after the other renderers of a view, so that it can ask the list where the shadows of what they cast
    /// may fall (`DrawList::ShadowFallsOn`).
    bool afterCasters = false;
    /// Not drawn from further away. 0 leaves it to the pipeline, which drops what looks only a few pixels large.
    float drawDistance = 0;
    /// Where `drawDistance` is measured to, in place of its own bounds: the world box of a group of copies that
    /// come into view and leave it together.
    std::optional<Bounds> drawDistanceFrom;
    /// See `RendererGroup`; none for a renderer culled by its own bounds alone.
    std::shared_ptr<const RendererGroup> group;

    /// In the node's space.
    virtual Bounds LocalBounds() const = 0;
    /// Override for geometry that is kept in world space.
    virtual Bounds WorldBounds() const;
    /// Called once for each view that `WorldBounds` touches, and only in frames that are really drawn: simulate
    /// elsewhere, build geometry here.
    virtual void Submit(DrawList& list) = 0;
    /// For a renderer that draws with programs of its own in the translucent pass: draws up to `count` of those that
    /// it may ask for and that have not been drawn with in its state yet, covering no pixel, and returns how many it
    /// drew. The rasteriser's driver compiles a program again for each state that it is drawn in, for milliseconds,
    /// so the lobby does it while it foresees (see `Rendering::Foresee`).
    virtual std::size_t DrawForeseen(Gpu& /*gpu*/, std::size_t /*count*/) { return 0; }

    void Describe(Fields& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    static constexpr std::size_t Unlisted = ~std::size_t{0};
    std::size_t _listIndex = Unlisted;
    bool _claimedByOverlay = false;
};

/// The world box around the enabled mesh renderers on and under an active node.
std::optional<Bounds> MeshBoundsOf(const Node& root);

} // namespace Engine
