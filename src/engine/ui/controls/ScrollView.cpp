/*
 * Scrolls by adding shifts to the content's anchored position. Dragging and the wheel move it as
 * their events arrive, and LateUpdate lets it coast or spring back while no drag is on. During a
 * drag LateUpdate instead measures the speed from how far the box moved since _lastBox, and that
 * speed carries on after release. Overshoot gives the correction at the ends, which each kind of
 * movement applies in its own way.
 */
#include "engine/ui/controls/ScrollView.h"

#include "engine/core/Time.h"
#include "engine/ui/CanvasItems.h"
#include "engine/ui/layout/Layout.h"

namespace Engine {
namespace {

constexpr float SpeedKeptPerSecond = 0.135f;
constexpr float SpringBackSeconds = 0.1f;
constexpr float RestingSpeed = 4;
constexpr float UnitsPerNotch = 140;

/// How far content follows a pull beyond its end: ever less, and never the whole view.
float Resisted(float pull, float view) {
    // With a view of 1000, a pull of 1000 shows as about 355. A view of 0 gives 0, which makes
    // OnDrag stop hard at the end.
    return view > 0 ? (1 - 1 / (std::abs(pull) * 0.55f / view + 1)) * view * Sign(pull) : 0;
}

} // namespace

REGISTER_COMPONENT(ScrollView);

void ScrollView::Describe(Fields& f) {
    f("content", _content);
    f.Optional("viewport", _viewport);
    f("horizontal", horizontal);
    f("vertical", vertical);
    f("inertia", inertia);
    f("movement", movement);
}

void ScrollView::SetContent(UiRect& content) {
    _content = content;
}

Rect ScrollView::ContentBox() const {
    // By local poses, which still hold while a popup is scaled to nothing.
    Matrix4 toViewport(1);
    for (const Node* node = &_content->GetNode(); node && node != &Viewport().GetNode(); node = node->ParentPointer()) {
        toViewport = Trs(node->LocalPosition(), node->LocalRotation(), node->LocalScale()) * toViewport;
    }
    const Rect box = TransformedBox(_content->LocalRect(), toViewport);
    const Vector2 lack = glm::max(Viewport().Size() - box.Size(), 0.0f);
    // Content 300 high in a view of 500 lacks 200; with its pivot at the top all of that is added
    // below, so short content rests against the top.
    return Rect::FromMinMax(box.Min() - lack * _content->Pivot(), box.Max() + lack * (1.0f - _content->Pivot()));
}

Vector2 ScrollView::Overshoot(Vector2 shift) const {
    if (movement == ScrollMovement::Unrestricted) return Vector2(0);
    const Rect view = Viewport().LocalRect();
    const Rect box = ContentBox();
    // The box is at least as large as the view, so an axis can have a gap on one side at most. A
    // view from 0 to 100 and a box from 20 to 320 give -20.
    return (glm::min(view.Min() - box.Min() - shift, 0.0f) + glm::max(view.Max() - box.Max() - shift, 0.0f)) * Axes();
}

Vector2 ScrollView::NormalizedPosition() const {
    const Rect view = Viewport().LocalRect();
    const Rect box = ContentBox();
    const Vector2 hidden = box.Size() - view.Size();
    const Vector2 passed = view.Min() - box.Min();
    // An axis with nothing hidden reports the left or the top, which also avoids dividing by zero.
    return {hidden.x > 0.01f ? passed.x / hidden.x : 0, hidden.y > 0.01f ? passed.y / hidden.y : 1};
}

void ScrollView::SetNormalizedPosition(int axis, float position) {
    Layout::Flush();
    const Rect view = Viewport().LocalRect();
    const Rect box = ContentBox();
    Vector2 shift(0);
    // NormalizedPosition solved for the shift: afterwards the part passed is the hidden size times
    // the position.
    shift[axis] = (view.Min() - box.Min() - (box.Size() - view.Size()) * position)[axis];
    _velocity[axis] = 0;
    MoveContent(shift);
    const Rect moved = ContentBox();
    // Storing the box here keeps LateUpdate from raising the same move again.
    if (std::exchange(_lastBox, moved) != moved) scrolled.Raise(NormalizedPosition());
}

void ScrollView::MoveContent(Vector2 shift) {
    _content->SetAnchoredPosition(_content->AnchoredPosition() + shift);
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
    _dragging = true;
    _grabOffset = _content->AnchoredPosition() - Viewport().ScreenToLocal(event.position);
    StopMovement();
}

void ScrollView::OnDrag(const PointerEvent& event) {
    // OnDisable ends a drag, and events that still come from it are ignored.
    if (!_dragging) return;
    const Vector2 shift =
        (Viewport().ScreenToLocal(event.position) + _grabOffset - _content->AnchoredPosition()) * Axes();
    const Vector2 back = Overshoot(shift);
    const Vector2 view = movement == ScrollMovement::Elastic ? Viewport().Size() : Vector2(0);
    // Takes back the whole overshoot, then returns the resisted part of it, so an elastic pull
    // lags behind the pointer.
    MoveContent(shift + back - Vector2(Resisted(back.x, view.x), Resisted(back.y, view.y)));
}

void ScrollView::OnEndDrag(const PointerEvent& /*event*/) {
    _dragging = false;
}

void ScrollView::OnWheel(float notches) {
    const Vector2 shift = (vertical ? Vector2(0, -notches) : Vector2(notches, 0)) * UnitsPerNotch * Axes();
    StopMovement();
    MoveContent(shift + Overshoot(shift));
}

void ScrollView::Coast(float seconds) {
    const Vector2 back = Overshoot(Vector2(0));
    Vector2 shift(0);
    for (int axis = 0; axis < 2; ++axis) {
        float& speed = _velocity[axis];
        if (movement == ScrollMovement::Elastic && std::abs(back[axis]) > 0.1f) {
            // Starts from the current speed, so a fling runs on into the spring.
            shift[axis] = SmoothDamp(0, back[axis], speed, SpringBackSeconds, seconds);
        } else {
            // The power makes the slowing independent of the frame rate: 1000 units a second
            // become 135 after one second, however many frames that took.
            speed = inertia && std::abs(speed) > RestingSpeed ? speed * std::pow(SpeedKeptPerSecond, seconds) : 0;
            shift[axis] = speed * seconds;
        }
    }
    MoveContent(movement == ScrollMovement::Clamped ? shift + Overshoot(shift) : shift);
}

void ScrollView::LateUpdate() {
    if (!_content) return;
    Layout::Flush();
    const float seconds = Time::UnscaledDeltaTime();
    if (seconds > 0 && _dragging) {
        // Blends over several frames, about a third of the way at 60 frames a second, so one
        // uneven frame does not decide the fling.
        _velocity = Lerp(_velocity, (ContentBox().Min() - _lastBox.Min()) * Axes() / seconds, seconds * 20);
    } else if (seconds > 0) {
        Coast(seconds);
    }
    const Rect box = ContentBox();
    if (std::exchange(_lastBox, box) != box) scrolled.Raise(NormalizedPosition());
}

void ScrollView::OnDisable() {
    _dragging = false;
    StopMovement();
}

} // namespace Engine
