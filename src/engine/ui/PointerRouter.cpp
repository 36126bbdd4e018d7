/*
 * Turns touches and the mouse wheel into calls on handlers. A touch that begins becomes a press,
 * which remembers the node pressed and the node that a drag would move; Route carries it from call
 * to call through Move until End. The last click on a selectable control is remembered too, so
 * that a quick second tap does not set off another control that has come up in the same place.
 */
#include "engine/ui/PointerRouter.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Ui.h"
#include "engine/ui/controls/Selectable.h"

namespace Engine {
namespace {

template <class Handler>
bool Handles(const Node& node) {
    return std::ranges::any_of(node.Components(), [](const auto& component) {
        // A disabled handler does not count, so NearestWith looks past it to the nodes above.
        return component->IsActiveAndEnabled() && ComponentCast<Handler>(component.get());
    });
}

template <class Handler>
Node* NearestWith(Node* node) {
    while (node && !Handles<Handler>(*node))
        node = node->ParentPointer();
    return node;
}

template <class Handler, class Parameter, class Argument>
void Send(const Ref<Node>& node, void (Handler::*method)(Parameter), const Argument& argument) {
    if (!node) return;
    // A copy: a handler may add components or destroy the node.
    for (const auto& component : std::vector(node->Components())) {
        auto* handler = ComponentCast<Handler>(component.get());
        try {
            // Checked just before each call, since an earlier handler may have disabled this one.
            // One that throws is logged and the rest still run.
            if (handler && component->IsActiveAndEnabled()) (handler->*method)(argument);
        } catch (const std::exception& error) {
            Log::Error("{}: a pointer handler failed: {}", component->GetNode().Path(), error.what());
        }
    }
}

Rect ScreenPlace(Node& node) {
    const auto corners = UiRect::Of(node).WorldCorners();
    Vector2 min(corners[0]), max(corners[0]);
    for (const Vector3& corner : corners) {
        min = glm::min(min, Vector2(corner));
        max = glm::max(max, Vector2(corner));
    }
    return Rect::FromMinMax(min, max);
}

} // namespace

bool PointerRouter::HasHandler(const Node& node) {
    return Handles<PointerHandler>(node) || Handles<DragHandler>(node);
}

bool PointerRouter::IsHit(const CanvasItem& item, Vector2 point) {
    if (!item.scope.blocksRaycasts || (item.scope.clip && !item.scope.clip->Contains(point))) return false;
    const bool isTarget = item.graphic ? item.graphic->IsRaycastTarget() : HasHandler(*item.node);
    return isTarget && UiRect::Of(*item.node).ContainsScreenPoint(point);
}

Node* PointerRouter::HitTest(std::span<const CanvasItem> items, Vector2 point) {
    // Searched from the end, because later items lie in front; the list must run from back to
    // front.
    const auto hit =
        std::find_if(items.rbegin(), items.rend(), [&](const CanvasItem& item) { return IsHit(item, point); });
    return hit == items.rend() ? nullptr : hit->node;
}

Node* PointerRouter::PressTarget(Node* hit) {
    return NearestWith<PointerHandler>(hit);
}

void PointerRouter::Route() {
    // While the router is disabled there seem to be no touches, so the presses still held end
    // without a click.
    const std::span<const Touch> touches = enabled ? Input::Touches() : std::span<const Touch>();
    // The list is emptied first and refilled with the presses that go on, so a handler that calls
    // Drop does not alter the list being walked.
    for (Press& press : std::exchange(_presses, {})) {
        const auto touch = std::ranges::find(touches, press.event.pointerId, &Touch::id);
        // A touch that begins under a known id is a new one. The old press is closed without a
        // click before the loop below opens the next.
        if (touch == touches.end() || touch->phase == Touch::Phase::Began) {
            End(press, false);
            continue;
        }
        // Moved even on the last call, so that End judges the click at the final position.
        Move(press, touch->position);
        if (touch->phase == Touch::Phase::Ended) {
            End(press, true);
        } else {
            _presses.push_back(press);
        }
    }
    for (const Touch& touch : touches) {
        if (touch.phase == Touch::Phase::Began) Begin(touch);
    }
    if (enabled && Input::Scroll() != 0) {
        Send(NearestWith<DragHandler>(Ui::HitTest(Input::PointerPosition())), &DragHandler::OnWheel, Input::Scroll());
    }
}

void PointerRouter::Drop(int pointerId) {
    // Ends the press as a lost touch would: the handlers hear of the release and of the end of a
    // drag, but not of a click.
    for (Press& press : std::exchange(_presses, {})) {
        if (press.event.pointerId == pointerId)
            End(press, false);
        else
            _presses.push_back(press);
    }
}

bool PointerRouter::WithholdsAt(Vector2 point) const {
    return Withholds(PressTarget(Ui::HitTest(point)), point);
}

// Holds only for a selectable other than the one last clicked, within that one's place and soon
// after its release. If a tap closes a dialog and uncovers a button, a hasty second tap does not
// press that button, while repeated taps on one control all count.
bool PointerRouter::Withholds(const Node* target, Vector2 point) const {
    return target && _lastClick && Handles<Selectable>(*target) &&
           Time::UnscaledNow() - _lastClick->releasedAt <= DoubleTapSeconds && _lastClick->place.Contains(point) &&
           _lastClick->node.Get() != target;
}

void PointerRouter::Begin(const Touch& touch) {
    Node* hit = Ui::HitTest(touch.position);
    Node* target = PressTarget(hit);
    // The drag is left alone: a tap does not drag, and a list that came up under the finger still scrolls.
    const bool withheld = Withholds(target, touch.position);
    const Press press{.event = {.pointerId = touch.id, .position = touch.position, .pressPosition = touch.position},
                      .pressed = withheld ? nullptr : target,
                      .dragged = NearestWith<DragHandler>(hit),
                      .withheld = withheld};
    // Stored before the handler runs, so that a handler that drops this pointer finds the press.
    _presses.push_back(press);
    Send(press.pressed, &PointerHandler::OnPointerDown, press.event);
}

void PointerRouter::Move(Press& press, Vector2 position) {
    PointerEvent& event = press.event;
    if (position == event.position) return;
    event.delta = position - std::exchange(event.position, position);
    if (press.pressed) {
        const bool inside = Ui::PressTargetAt(position) == press.pressed.Get();
        if (std::exchange(press.inside, inside) != inside) {
            Send(press.pressed, inside ? &PointerHandler::OnPointerEnter : &PointerHandler::OnPointerExit, event);
        }
    }
    // Measured from where the press began and not from the last position, so slow movement adds
    // up. Once begun, a drag goes on even if the pointer comes back.
    if (!event.dragging && press.dragged && Distance(position, event.pressPosition) >= DragThreshold) {
        event.dragging = true;
        // When another node takes the drag, the pressed one is released and forgotten, so a button
        // in a scroll view gets no click after scrolling. A node that handles both keeps its press
        // and can still be clicked.
        if (press.pressed != press.dragged) Send(std::exchange(press.pressed, {}), &PointerHandler::OnPointerUp, event);
        Send(press.dragged, &DragHandler::OnBeginDrag, event);
    }
    // The move that starts a drag also sends the first OnDrag, right after OnBeginDrag.
    if (event.dragging) Send(press.dragged, &DragHandler::OnDrag, event);
}

// A withheld press sends no click but renews the time of the last one, so a run of fast taps stays
// withheld until there is a pause longer than DoubleTapSeconds.
void PointerRouter::End(const Press& press, bool mayClick) {
    // Decided before OnPointerUp is sent, as that handler may change what lies under the pointer.
    const bool clicked = mayClick && press.pressed && Ui::PressTargetAt(press.event.position) == press.pressed.Get();
    // Noted before the click's handlers run, which may replace the control or close what holds it.
    if (clicked && Handles<Selectable>(*press.pressed))
        _lastClick =
            Click{.node = press.pressed, .place = ScreenPlace(*press.pressed), .releasedAt = Time::UnscaledNow()};
    else if (press.withheld && _lastClick)
        _lastClick->releasedAt = Time::UnscaledNow();
    Send(press.pressed, &PointerHandler::OnPointerUp, press.event);
    if (clicked) Send(press.pressed, &PointerHandler::OnPointerClick, press.event);
    if (press.event.dragging) Send(press.dragged, &DragHandler::OnEndDrag, press.event);
}

} // namespace Engine
