#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace Engine {

/// A component that works on its node's rectangle.
class UiComponent : public Component {
public:
    UiRect& GetRect() const;

protected:
    /// Asks for the layout around this node to be redone before the frame is drawn.
    void MarkLayoutDirty() const;

private:
    mutable Ref<UiRect> _rect;
};

} // namespace Engine
