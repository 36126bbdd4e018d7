/*
 * Keeps the node's rectangle after the first lookup, which may create it, and drops layout
 * requests from inactive or destroyed nodes.
 */
#include "engine/ui/UiComponent.h"

#include "engine/ui/layout/Layout.h"

namespace Engine {

UiRect& UiComponent::GetRect() const {
    if (!_rect) _rect = UiRect::Of(GetNode());
    return *_rect;
}

void UiComponent::MarkLayoutDirty() const {
    if (GetNode().IsActive() && !GetNode().IsDestroyed()) Layout::MarkDirty(GetRect());
}

} // namespace Engine
