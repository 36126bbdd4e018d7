#include "game/ui/layout/CullFadedGraphics.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Vostrelin {

REGISTER_COMPONENT(CullFadedGraphics);

namespace {

/// The alpha of the node's own enabled groups, and whether one of them ignores the groups above.
float OwnAlpha(const Node& node, bool& ignoresParents) {
    float alpha = 1;
    ignoresParents = false;
    for (const auto& component : node.Components())
        if (const auto* group = ComponentCast<CanvasGroup>(component.get()); group && group->IsEnabled()) {
            alpha *= group->Alpha();
            ignoresParents = ignoresParents || group->ignoreParentGroups;
        }
    return alpha;
}

} // namespace

float CullFadedGraphics::GroupAlpha(const Node& node) {
    float alpha = 1;
    for (const Node* at = &node; at; at = at->ParentPointer()) {
        bool last = false;
        alpha *= OwnAlpha(*at, last);
        if (last || alpha <= HiddenAlpha) break;
    }
    return alpha;
}

void CullFadedGraphics::LateUpdate() {
    // One walk down the tree, carrying the alpha of the groups above, in place of a list of every graphic under a
    // screen and a climb to the root from each: the lobby's took a millisecond of every frame.
    const Node& root = GetNode();
    Visit(root, root.ParentPointer() ? GroupAlpha(*root.ParentPointer()) : 1);
}

void CullFadedGraphics::Visit(const Node& node, float aboveAlpha) {
    bool ignoresParents = false;
    const float alpha = OwnAlpha(node, ignoresParents) * (ignoresParents ? 1 : aboveAlpha);
    for (const auto& component : node.Components())
        if (auto* graphic = ComponentCast<Graphic>(component.get())) Cull(*graphic, alpha <= HiddenAlpha);
    for (const auto& child : node.ChildList())
        if (child->IsActiveSelf()) Visit(*child, alpha);
}

void CullFadedGraphics::Cull(Graphic& graphic, bool hidden) {
    const auto ours = std::ranges::find_if(_culledByUs, [&](const Ref<Graphic>& g) { return g.Get() == &graphic; });
    if (hidden && !graphic.culled) {
        graphic.culled = true;
        _culledByUs.emplace_back(graphic);
    } else if (!hidden && ours != _culledByUs.end()) {
        graphic.culled = false;
        graphic.MarkMeshDirty();
        _culledByUs.erase(ours);
    }
}

void CullFadedGraphics::OnDisable() {
    for (const Ref<Graphic>& graphic : _culledByUs)
        if (graphic) graphic->culled = false;
    _culledByUs.clear();
}

} // namespace Vostrelin
