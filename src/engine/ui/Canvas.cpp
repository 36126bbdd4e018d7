/*
 * Enrols a canvas in the UI system while it is enabled and fits a root canvas to the screen. The
 * fit derives one scale from the reference size, sizes the rectangle in canvas units and scales
 * the node by the same factor.
 */
#include "engine/ui/Canvas.h"

#include "engine/platform/Screen.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

REGISTER_COMPONENT(Canvas);

void Canvas::Describe(Fields& f) {
    f("order", sortingOrder);
    f("overrideSorting", overrideSorting);
    f("referenceSize", referenceSize);
}

bool Canvas::IsRoot() const {
    const Node* parent = GetNode().ParentPointer();
    return !parent || !parent->GetInParent<Canvas>();
}

float Canvas::ScaleFactor() const {
    return ScaleFor(GetRect().RootCanvas()->referenceSize);
}

// The smaller ratio wins, so the reference size fits both ways: a 540 by 1920 screen against 1080
// by 1920 gives min(0.5, 1) = 0.5, and FitToScreen makes the canvas 1080 by 3840 units.
float Canvas::ScaleFor(const Vector2& reference) {
    if (reference.x <= 0 || reference.y <= 0) return 1;
    const Vector2 scale = Screen::Size() / reference;
    return std::min(scale.x, scale.y);
}

void Canvas::FitToScreen() {
    // A root canvas is its own root, so one walk up the tree answers both questions.
    if (!IsRoot()) return;
    Node& node = GetNode();
    const float scale = ScaleFor(referenceSize);
    // A screen without width or height gives 0, which must not reach the division below.
    if (scale <= 0) return;
    GetRect().SetAnchors(Vector2(0), Vector2(0));
    GetRect().SetSizeDelta(Screen::Size() / scale);
    if (node.LocalScale() != Vector3(scale)) node.SetLocalScale(Vector3(scale));
    const Vector3 center(Screen::Size() * GetRect().Pivot(), 0);
    if (node.Position() != center) node.SetPosition(center);
}

void Canvas::OnEnable() {
    GetSystem<UiSystem>().Add(*this);
    FitToScreen();
}

void Canvas::OnDisable() {
    GetSystem<UiSystem>().Remove(*this);
}

} // namespace Engine
