#pragma once

#include "engine/ui/UiComponent.h"
#include "engine/ui/layout/Layout.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// The base of widgets that lay themselves out again on demand.
class UiComponentBase : public UiComponent {
public:
    UiRect& Rect() const { return GetRect(); }
    /// Lays out the rectangle and all below it now; a widget may add rectangles of its own.
    virtual void RebuildLayout() { Layout::Rebuild(Rect()); }
};

} // namespace Vostrelin
