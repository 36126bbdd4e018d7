/*
 * Answers questions about the interface from the canvas items that `UiSystem` lists back to front,
 * and hands requests about presses to its `PointerRouter`. Hit tests use the router's own static
 * functions, and tappable nodes are found by trying sample points against them.
 */
#include "engine/ui/Ui.h"

#include "engine/core/Strings.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/controls/Selectable.h"

namespace Engine::Ui {
namespace {

constexpr float FaintestReadable = 0.05f;

bool IsOnScreen(const CanvasItem& item, Vector2 point) {
    const Rect screen = Rect::FromMinMax(Vector2(0), Screen::Size());
    // An item without a clip is tested against the screen again, which changes nothing.
    return screen.Contains(point) && item.scope.clip.value_or(screen).Contains(point);
}

} // namespace

Node* HitTest(Vector2 point) {
    return PointerRouter::HitTest(GetSystem<UiSystem>().Items(), point);
}

std::vector<Node*> HitTestAll(Vector2 point) {
    std::vector<Node*> nodes;
    for (const CanvasItem& item : GetSystem<UiSystem>().Items()) {
        // Items come back to front, so each hit goes in at the head to leave the frontmost first.
        if (PointerRouter::IsHit(item, point)) nodes.insert(nodes.begin(), item.node);
    }
    return nodes;
}

Node* PressTargetAt(Vector2 point) {
    return PointerRouter::PressTarget(HitTest(point));
}

bool WithholdsPressAt(Vector2 point) {
    return GetSystem<UiSystem>().Pointers().WithholdsAt(point);
}

bool IsPointerOverUi(int pointerId) {
    const auto touches = Input::Touches();
    const auto touch = std::ranges::find(touches, pointerId, &Touch::id);
    // A finger that is not among the touches is answered for the pointer's position instead.
    return HitTest(touch == touches.end() ? Input::PointerPosition() : touch->position) != nullptr;
}

void SetInputEnabled(bool enabled) {
    GetSystem<UiSystem>().Pointers().enabled = enabled;
}

void DropPress(int pointerId) {
    GetSystem<UiSystem>().Pointers().Drop(pointerId);
}

bool IsInputEnabled() {
    return GetSystem<UiSystem>().Pointers().enabled;
}

std::vector<VisibleText> VisibleTexts() {
    std::vector<VisibleText> texts;
    for (const CanvasItem& item : GetSystem<UiSystem>().Items()) {
        const auto* label = dynamic_cast<const Text*>(item.graphic);
        // The two alphas multiply: 0.2 within a scope of 0.2 makes 0.04, which is below the limit
        // though neither is by itself.
        if (!label || item.scope.alpha * label->Alpha() < FaintestReadable || item.node->WorldScale().x == 0) continue;
        VisibleText text{item.node, Strings::Trim(label->PlainText()), label->GetRect().ScreenCenter()};
        // Starts at infinity so that the first visible letter sets it and smaller ones lower it.
        text.size = Infinity;
        for (const PlacedCharacter& character : label->GetLayout().characters)
            if (character.visible && !character.isSprite) text.size = std::min(text.size, character.size);
        text.size *= std::abs(item.node->WorldScale().y);
        if (!text.text.empty() && IsOnScreen(item, text.center)) texts.push_back(std::move(text));
    }
    return texts;
}

std::vector<Node*> TappableNodes() {
    std::vector<Node*> nodes;
    const std::vector<CanvasItem> items = GetSystem<UiSystem>().Items();
    for (const CanvasItem& item : items) {
        const auto* control = item.node->Get<Selectable>();
        if (!item.node->Get<PointerHandler>() || (control && !control->IsInteractable())) continue;
        // The middle first; where something covers it, whatever part of the node shows, as a backdrop around a bubble.
        constexpr float Spots[] = {0.5f, 0.1f, 0.9f, 0.3f, 0.7f};
        const Rect area = UiRect::Of(*item.node).LocalRect();
        const auto reached = [&](float x, float y) {
            const Vector2 spot =
                item.node->TransformPoint(Vector3(area.x + x * area.width, area.y + y * area.height, 0));
            // `PressTarget` climbs from the node that was hit, so a spot covered by the node's own
            // child still counts when that child takes no presses.
            return IsOnScreen(item, spot) &&
                   PointerRouter::PressTarget(PointerRouter::HitTest(items, spot)) == item.node;
        };
        // Tries up to 25 spots, first (0.5, 0.5), then (0.1, 0.5) and so on along the row, and
        // stops at the first that reaches the node.
        if (std::ranges::any_of(
                Spots, [&](float y) { return std::ranges::any_of(Spots, [&](float x) { return reached(x, y); }); }))
            nodes.push_back(item.node);
    }
    return nodes;
}

} // namespace Engine::Ui
