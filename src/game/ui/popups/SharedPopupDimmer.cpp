/*
 * Keeps one dimming image per root canvas beneath the frontmost popup that has a visible backdrop.
 * Each late update collects that popup's backdrops in `_top`, moves the image's node just before
 * the popup among its siblings, and blends their colours into one. `_top` holds plain pointers and
 * is rebuilt before each use.
 */
#include "game/ui/popups/SharedPopupDimmer.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/common/SnoutlyLogger.h"
#include "game/ui/layout/FullScreenRect.h"
#include "game/ui/popups/PopupBackdrop.h"

namespace Vostrelin {
namespace {

// A backdrop at or below this alpha does not compete, so a popup that fades out gives the dimmer
// up to one behind it.
constexpr float HiddenAlpha = 0.001f;

/// Later siblings draw over earlier ones, and a child over its parent.
bool IsDrawnAbove(const Node& a, const Node& b) {
    // `a` climbs until its parent contains `b`, then `b` climbs until the two are siblings, and
    // the higher index wins. For x under A (index 0) and y under B (index 1), x becomes A, y
    // becomes B, and 0 > 1 is false. The nodes need a common ancestor, or the climb runs out of
    // parents.
    if (b.IsChildOf(a)) return false;
    if (a.IsChildOf(b)) return true;
    if (!b.IsChildOf(*a.Parent())) return IsDrawnAbove(*a.Parent(), b);
    return a.Parent() == b.Parent() ? a.SiblingIndex() > b.SiblingIndex() : IsDrawnAbove(a, *b.Parent());
}

/// The root canvas of a backdrop's graphic; none outside any canvas.
const Node* RootCanvasOf(Node& node) {
    const Canvas* canvas = UiRect::Of(node).RootCanvas();
    return canvas ? &canvas->GetNode() : nullptr;
}

} // namespace

void SharedPopupDimmer::EnsureFor(Graphic& graphic) {
    const Canvas* canvas = UiRect::Of(graphic.GetNode()).RootCanvas();
    // Inactive nodes are searched too, so a dimmer that is switched off does not get a twin.
    if (!canvas || canvas->GetNode().GetInChildren<SharedPopupDimmer>(Search::IncludeInactive)) return;
    const Ref<Node> node = Node::Create("SharedPopupDimmer", canvas->GetNode());
    node->SetLayer(canvas->GetNode().Layer());
    node->Add<Image>();
    node->Add<FullScreenRect>();
    node->Add<SharedPopupDimmer>()._rootCanvas = canvas->GetNode();
}

void SharedPopupDimmer::OnCreate() {
    auto& image = GetNode().Require<Image>();
    image.SetRaycastTarget(false);
    image.SetColor(Color::Clear);
    image.SetEnabled(false);
}

void SharedPopupDimmer::LateUpdate() {
    ChooseTopBackdrops();
    auto& image = GetNode().Require<Image>();
    image.SetEnabled(!_top.empty());
    if (_top.empty()) {
        // Forgotten, so that the same popup is logged again when it next gets the dimmer.
        _loggedPopup = nullptr;
        return;
    }

    Node& popup = _top.front()->PopupRoot();
    if (std::exchange(_loggedPopup, popup) != &popup)
        SnoutlyLogger::Log(fmt::format("Under '{}' in '{}' ({} background(s), {} registered).", popup.Name(),
                                       popup.Parent()->Name(), _top.size(), PopupBackdrop::Active().size()));
    PlaceUnder(popup);
    image.SetColor(Composite());
}

void SharedPopupDimmer::ChooseTopBackdrops() {
    _top.clear();
    for (PopupBackdrop* backdrop : PopupBackdrop::Active()) {
        if (!backdrop->IsActiveAndEnabled() || RootCanvasOf(backdrop->GetNode()) != _rootCanvas.Get()) continue;
        backdrop->Hide();
        const Node& popup = backdrop->PopupRoot();
        if (!popup.Parent() || backdrop->EffectiveColor().a <= HiddenAlpha) continue;
        // A popup drawn above the current choice empties the list, and one drawn below is passed
        // over. With B above A, the backdrops A, B, A leave only B's.
        if (!_top.empty() && &popup != &_top.front()->PopupRoot() && IsDrawnAbove(popup, _top.front()->PopupRoot()))
            _top.clear();
        if (_top.empty() || &popup == &_top.front()->PopupRoot()) _top.push_back(backdrop);
    }
}

void SharedPopupDimmer::PlaceUnder(Node& popup) {
    Node& node = GetNode();
    node.SetParent(popup.Parent(), Keep::LocalPose);
    const int own = node.SiblingIndex(), target = popup.SiblingIndex();
    // Taking the node out from before the popup shifts the popup down by one. With own 1 and
    // target 4 it goes to 3 and the popup stays at 4; with own 5 and target 2 it goes to 2 and the
    // popup moves to 3.
    if (own != target - 1) node.SetSiblingIndex(own < target ? target - 1 : target);
    node.Require<FullScreenRect>().Cover();
}

Color SharedPopupDimmer::Composite() {
    // Back to front, as each colour is laid over the result so far.
    std::ranges::sort(_top, [](const auto* a, const auto* b) { return IsDrawnAbove(b->GetNode(), a->GetNode()); });
    Color below = Color::Clear;
    for (const PopupBackdrop* backdrop : _top) {
        const Color over = backdrop->EffectiveColor();
        // Two backdrops of alpha 0.5 give showing 0.5 * 0.5 = 0.25 and alpha 0.75. The division
        // below needs a nonzero alpha, which the `HiddenAlpha` test provides.
        const float showing = below.a * (1 - over.a), alpha = over.a + showing;
        below = ((over * over.a + below * showing) * (1 / alpha)).WithAlpha(alpha);
    }
    return below;
}

} // namespace Vostrelin
