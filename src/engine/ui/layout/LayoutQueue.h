#pragma once

#include "engine/core/Runtime.h"
#include "engine/ui/layout/Layout.h"

namespace Engine {

/// The rectangles whose layout is stale. In a frame in which nothing changed it is empty, and layout costs nothing.
class LayoutQueue final : public System {
public:
    /// Queues the top of the chain of layout groups that the rectangle belongs to, if there is anything to arrange.
    void Add(UiRect& rect);
    /// Like `Add`, for a change that only matters to a controller on this very node.
    void AddIfItHasLayout(UiRect& rect);
    /// Like `Add`, but for the resizes that a rebuild itself causes.
    void NoteResize(UiRect& rect);
    void Rebuild(UiRect& rect);
    void Flush();

    void Run(Phase phase) override;

private:
    std::vector<Ref<UiRect>> _stale;
    bool _rebuilding = false;
};

} // namespace Engine
