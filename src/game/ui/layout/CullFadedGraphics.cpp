#include "game/ui/layout/CullFadedGraphics.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Vostrelin {

REGISTER_COMPONENT(CullFadedGraphics);

float CullFadedGraphics::GroupAlpha(const Node& node) {
    float alpha = 1;
    for (const Node* at = &node; at; at = at->ParentPointer()) {
        bool last = false;
        for (const CanvasGroup* group : at->GetAll<CanvasGroup>())
            if (group->IsEnabled()) {
                alpha *= group->Alpha();
                last = last || group->ignoreParentGroups;
            }
        if (last || alpha <= HiddenAlpha) break;
    }
    return alpha;
}

void CullFadedGraphics::LateUpdate() {
    for (Graphic* graphic : GetNode().GetAllInChildren<Graphic>()) {
        const bool hidden = GroupAlpha(graphic->GetNode()) <= HiddenAlpha;
        const auto ours = std::ranges::find_if(_culledByUs, [&](const Ref<Graphic>& g) { return g.Get() == graphic; });
        if (hidden && !graphic->culled) {
            graphic->culled = true;
            _culledByUs.emplace_back(*graphic);
        } else if (!hidden && ours != _culledByUs.end()) {
            graphic->culled = false;
            graphic->MarkMeshDirty();
            _culledByUs.erase(ours);
        }
    }
}

void CullFadedGraphics::OnDisable() {
    for (const Ref<Graphic>& graphic : _culledByUs)
        if (graphic) graphic->culled = false;
    _culledByUs.clear();
}

} // namespace Vostrelin
