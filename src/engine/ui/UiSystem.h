#pragma once

#include "engine/core/Runtime.h"
#include "engine/render/Overlay.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UiBatcher.h"

namespace Engine {

class Canvas;
class Selectable;

/// Runs the interface: fits canvases to the screen, routes pointers, lays out, and draws over the world.
class UiSystem final : public System, private Overlay {
public:
    UiSystem();
    ~UiSystem() override;

    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    /// Keeps the control's press feedback moving until it comes to rest.
    void Animate(Selectable& control);

    /// Everything active under the screen canvases, laid out, back to front.
    std::vector<CanvasItem> Items();
    PointerRouter& Pointers() { return _pointers; }

    void Run(Phase phase) override;

private:
    void Prepare(std::vector<Renderer*>& claimed) override;
    void Cover(int firstOrder, std::vector<Rect>& covered) const override;
    void Draw(OverlayContext& context, int firstOrder, int lastOrder) override;
    void FitCanvases();

    std::vector<Canvas*> _canvases;
    std::vector<Ref<Selectable>> _animated;
    PointerRouter _pointers;
    std::vector<CanvasItem> _drawn;
    UiBatcher _batcher{true};
};

} // namespace Engine
