/*
 * Drives the interface through a frame and draws it as an overlay of the render system. Run fits
 * canvases and routes pointers in the input phase, and advances animated controls in the layout
 * phase. Prepare then settles the layout and stores the list of items in `_drawn`. Cover and Draw
 * only read that list, so they show what the last Prepare collected.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/sprites/SpriteLibrary.h"

namespace Engine {

UiSystem::UiSystem() {
    GetSystem<RenderSystem>().AddOverlay(*this);
}

UiSystem::~UiSystem() {
    GetSystem<RenderSystem>().RemoveOverlay(*this);
}

void UiSystem::Add(Canvas& canvas) {
    _canvases.push_back(&canvas);
}

void UiSystem::Remove(Canvas& canvas) {
    std::erase(_canvases, &canvas);
}

void UiSystem::Animate(Selectable& control) {
    // Adding a control twice would advance its animation twice a frame.
    if (std::ranges::find(_animated, Ref(control)) == _animated.end()) _animated.emplace_back(control);
}

void UiSystem::Run(Phase phase) {
    if (phase == Phase::Input) {
        // Canvases are fitted first, so that pointers are routed against rectangles of the current
        // screen size.
        FitCanvases();
        _pointers.Route();
    } else if (phase == Phase::Layout) {
        std::erase_if(_animated, [](const Ref<Selectable>& control) {
            // Drops controls that are gone, and those whose Animate returns false.
            return !control || !control->Animate(Time::UnscaledDeltaTime());
        });
    }
}

void UiSystem::FitCanvases() {
    // By index: a resize can enable or disable canvases.
    for (std::size_t i = 0; i < _canvases.size(); ++i)
        _canvases[i]->FitToScreen();
}

std::vector<CanvasItem> UiSystem::Items() {
    // Sizes and pending layout must be settled before the items are collected.
    FitCanvases();
    Layout::Flush();
    std::vector<CanvasItem> items;
    items.reserve(_drawn.size());
    for (const Canvas* canvas : _canvases) {
        if (canvas->IsRoot()) CollectCanvasItems(canvas->GetNode(), items);
    }
    const auto order = [](const CanvasItem& item) { return item.scope.order; };
    // A stable sort keeps items of equal order as they were collected, which decides what covers
    // what.
    if (!std::ranges::is_sorted(items, {}, order)) std::ranges::stable_sort(items, {}, order);
    return items;
}

void UiSystem::Prepare(std::vector<Renderer*>& claimed) {
    _drawn = Items();
    for (const CanvasItem& item : _drawn) {
        if (item.renderer) claimed.push_back(item.renderer);
        // Building a mesh is what asks for its sprites.
        if (item.IsDrawn()) item.graphic->GetMesh();
    }
    GetSystem<SpriteLibrary>().DevelopPortraits();
}

void UiSystem::Cover(int firstOrder, std::vector<Rect>& covered) const {
    for (const CanvasItem& item : _drawn)
        if (item.scope.order >= firstOrder) UiBatcher::AddCovered(item, item.node->LocalToWorld(), covered);
}

void UiSystem::Draw(OverlayContext& context, int firstOrder, int lastOrder) {
    const Rect screen = Rect::FromMinMax(Vector2(0), Screen::Size());
    // Maps pixels to clip space: on a screen 1920 wide, x = 0 becomes -1 and x = 1920 becomes 1.
    const Matrix4 toClip = Trs({-1, -1, 0}, NoRotation, Vector3(2.0f / screen.Size(), 1));
    // Renderers with no graphic between them are drawn together, so that the parts of a model hide one another, and
    // fade together with the groups above them.
    std::vector<Renderer*> renderers;
    std::optional<Rect> renderersClip;
    float renderersAlpha = 1;
    const auto drawRenderers = [&] {
        if (renderers.empty()) return;
        // Graphics gathered so far lie behind these renderers, so they must be drawn first.
        _batcher.Flush(context.GetGpu(), toClip);
        UiBatcher::DrawRenderers(context, std::exchange(renderers, {}), renderersClip, renderersAlpha);
    };
    for (const CanvasItem& item : _drawn) {
        const CanvasScope& scope = item.scope;
        if (scope.order < firstOrder || scope.order > lastOrder || scope.alpha < CanvasItem::HiddenAlpha) continue;
        const bool joins = scope.clip == renderersClip && scope.alpha == renderersAlpha;
        // A graphic ends the current run of renderers, and so does a renderer with another clip or
        // alpha, since a run is drawn with one of each.
        if (item.graphic || (item.renderer && !joins)) drawRenderers();
        if (item.graphic) _batcher.Add(item, item.node->LocalToWorld(), screen);
        if (item.renderer) {
            renderers.push_back(item.renderer);
            renderersClip = scope.clip;
            renderersAlpha = scope.alpha;
        }
    }
    // The last run has no later item to end it. The flush that follows draws the graphics still
    // waiting, also when there were no renderers.
    drawRenderers();
    _batcher.Flush(context.GetGpu(), toClip);
}

} // namespace Engine
