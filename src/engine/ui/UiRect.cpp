/*
 * Turns anchors, pivot, position and size delta into a box in the node's own space and a local
 * position for the node, and keeps both up to date through the tree. Setters change the state and
 * then call Place, which measures the parent and hands over to PlaceIn; that writes the node's
 * position, stores the box and carries on into child rectangles. The position last written to the
 * node is remembered, so a move made by other code shows up as a difference and is taken into the
 * anchored position instead of being overwritten. Resizes are reported to the layout queue and to
 * listeners.
 */
#include "engine/ui/UiRect.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/layout/LayoutQueue.h"

namespace Engine {
namespace {

// Indexes `Presets` in Anchors::Read, so both must keep the same order.
enum class AnchorPreset { Stretch, StretchTop, StretchX, StretchBottom, StretchLeft, StretchY, StretchRight };

/// Anchors in JSON: an alignment's or a preset's name, `[x, y]`, or `[minX, minY, maxX, maxY]`.
struct Anchors {
    Vector4 corners{0.5f};

    Vector2 Min() const { return {corners.x, corners.y}; }
    Vector2 Max() const { return {corners.z, corners.w}; }

    void Read(const Reader& reader) {
        constexpr std::array<Vector4, 7> Presets{{{0, 0, 1, 1},
                                                  {0, 1, 1, 1},
                                                  {0, 0.5f, 1, 0.5f},
                                                  {0, 0, 1, 0},
                                                  {0, 0, 0, 1},
                                                  {0.5f, 0, 0.5f, 1},
                                                  {1, 0, 1, 1}}};
        if (!reader.IsString()) {
            // Two numbers serve as both lower and upper corner, which leaves the anchors
            // unstretched on either axis.
            corners = reader.Size() == 4 ? reader.As<Vector4>() : Vector4(reader.As<Vector2>(), reader.As<Vector2>());
        } else if (const auto preset = ParseEnum<AnchorPreset>(reader.AsString())) {
            corners = Presets.at(static_cast<std::size_t>(*preset));
        } else {
            // The fraction counts down from the top while anchors count up, so y is flipped: the
            // top left (0, 0) becomes (0, 1).
            const Vector2 at = FractionFromTopLeft(reader.As<Alignment>());
            corners = {at.x, 1 - at.y, at.x, 1 - at.y};
        }
    }
    void Write(Writer& writer) const { writer.Write(corners); }
};

bool IsInInterface(const Node& node) {
    return node.GetInParent<UiRect>() != nullptr || node.GetInParent<Canvas>() != nullptr;
}

} // namespace

REGISTER_COMPONENT(UiRect);

void UiRect::State::Describe(Fields& f) {
    f("anchorMin", anchorMin);
    f("anchorMax", anchorMax);
    f("pivot", pivot);
    f("position", position);
    f("sizeDelta", sizeDelta);
    f("written", written);
    f("open", open);
}

// Writing stores only the state. Reading first works the state out from the template's fields,
// then lets a stored state replace the result, so "state" has to be read last.
void UiRect::Describe(Fields& f) {
    if (!f.IsReading()) {
        f("state", _state);
        return;
    }
    std::optional<Anchors> anchor;
    std::optional<Vector2> size;
    Anchors pivot;
    Vector2 position(0);
    Insets margin;
    f("anchor", anchor);
    f("pivot", pivot);
    f("pos", position);
    f("size", size);
    f("margin", margin);

    // Without an anchor, a rectangle with a size is centred on its parent, and one without a size
    // fills it.
    const Anchors anchors = anchor.value_or(size ? Anchors{} : Anchors{{0, 0, 1, 1}});
    _state = {.anchorMin = anchors.Min(),
              .anchorMax = anchors.Max(),
              .pivot = pivot.Min(),
              .position = position,
              .sizeDelta = size.value_or(Vector2(0))};
    const Vector2 lowMargin(margin.left, margin.bottom);
    for (int axis = 0; axis < 2; ++axis) {
        const bool stretched = _state.anchorMin[axis] != _state.anchorMax[axis];
        _state.open.at(axis) = stretched || _state.sizeDelta[axis] == 0;
        // On a stretched axis margins replace any given size. With margins of 10 left and 30 right
        // and pivot 0.5, the size delta is -40 and the position shifts by 10 - 40 * 0.5 = -10. In
        // a parent 200 wide that gives a width of 160, running from 10 to 170.
        if (stretched) {
            _state.sizeDelta[axis] = -margin.Along(axis);
            _state.position[axis] += lowMargin[axis] - margin.Along(axis) * _state.pivot[axis];
        }
    }
    f("state", _state);
}

UiRect& UiRect::Of(Node& node) {
    if (auto* rect = node.Get<UiRect>()) return *rect;
    auto rect = std::make_shared<UiRect>();
    // Set before attaching, so that whatever Attach sets off already finds the filling anchors.
    // The pivot keeps its default, the centre.
    rect->_state = {.anchorMin{0}, .anchorMax{1}, .sizeDelta{0}, .open{true, true}};
    node.Attach(rect);
    return *rect;
}

Vector2 UiRect::AnchoredPosition() const {
    // With position 3, written 10 and the node since moved to 15, this gives 8.
    return _state.position + (Vector2(GetNode().LocalPosition()) - _state.written);
}

void UiRect::SetAnchors(Vector2 min, Vector2 max) {
    if (min == _state.anchorMin && max == _state.anchorMax) return;
    _state.anchorMin = min;
    _state.anchorMax = max;
    Place();
}

void UiRect::SetPivot(Vector2 pivot) {
    if (std::exchange(_state.pivot, pivot) != pivot) Place();
}

void UiRect::SetAnchoredPosition(Vector2 position) {
    // A foreign move has to be absorbed before the new value goes in; otherwise PlaceIn would
    // adopt it afterwards and add it on top of the position asked for.
    AdoptNodeMove();
    if (std::exchange(_state.position, position) != position) Place();
}

void UiRect::SetSizeDelta(Vector2 size) {
    if (std::exchange(_state.sizeDelta, size) != size) Place();
}

void UiRect::SetOffsets(Vector2 min, Vector2 max) {
    AdoptNodeMove();
    _state.sizeDelta = max - min;
    // The pivot lies its own fraction of the way between the two offsets: min 10, max -30 and
    // pivot 0.5 give a size delta of -40 and a position of -10.
    _state.position = min + _state.sizeDelta * _state.pivot;
    Place();
}

void UiRect::Stretch() {
    SetAnchors(Vector2(0), Vector2(1));
    SetOffsets(Vector2(0), Vector2(0));
}

void UiRect::SetSizeAlong(int axis, float size) {
    Vector2 delta = _state.sizeDelta;
    // Takes off what the anchors already contribute: for a width of 150 in a parent 200 wide with
    // anchors 0 and 1, the delta is -50. With anchors apart, a later resize of the parent changes
    // the size again.
    delta[axis] = size - (ParentBox().Size() * (_state.anchorMax - _state.anchorMin))[axis];
    SetSizeDelta(delta);
}

Rect UiRect::LocalRect() const {
    // Nothing tells an inactive rectangle of changes above it.
    return _placed && IsActiveAndEnabled() ? _box : BoxIn(ParentBox());
}

Vector2 UiRect::Size() const {
    return LocalRect().Size();
}

std::array<Vector3, 4> UiRect::WorldCorners() const {
    const Rect box = LocalRect();
    const auto corner = [&](Vector2 at) { return GetNode().TransformPoint(Vector3(box.PointAt(at), 0)); };
    return {corner({0, 0}), corner({0, 1}), corner({1, 1}), corner({1, 0})};
}

Vector2 UiRect::ScreenCenter() const {
    return GetNode().TransformPoint(Vector3(LocalRect().Center(), 0));
}

Vector2 UiRect::ScreenToLocal(Vector2 screenPoint) const {
    const Matrix4& toScreen = GetNode().LocalToWorld();
    const glm::mat2 axes(toScreen);
    // A node scaled to nothing has no inverse, so the answer is a point far outside any ordinary
    // box, and hit tests miss.
    if (glm::determinant(axes) == 0) return Vector2(std::numeric_limits<float>::max());
    return glm::inverse(axes) * (screenPoint - Vector2(toScreen[3]));
}

bool UiRect::ContainsScreenPoint(Vector2 screenPoint) const {
    return LocalRect().Contains(ScreenToLocal(screenPoint));
}

UiRect* UiRect::ParentRect() const {
    Node* parent = GetNode().ParentPointer();
    // Not a pure query: a parent within the interface that has no rectangle is given one by Of.
    return parent && IsInInterface(*parent) ? &Of(*parent) : nullptr;
}

Canvas* UiRect::GetCanvas() const {
    return GetNode().GetInParent<Canvas>();
}

Canvas* UiRect::RootCanvas() const {
    Canvas* root = nullptr;
    for (const Node* node = &GetNode(); node; node = node->ParentPointer()) {
        // Goes on after a hit, so the last canvas found on the way up wins.
        if (auto* canvas = node->Get<Canvas>()) root = canvas;
    }
    return root;
}

void UiRect::OnEnable() {
    Place();
    Layout::MarkDirty(*this);
}

void UiRect::OnHierarchyChanged() {
    if (!_placed || _placedUnder == GetNode().Parent()) return;
    const Vector2 local = GetNode().LocalPosition();
    // A local position that differs from the written one means that the node was moved along with
    // the change of parent, to stay where it was in the world.
    const bool keptWorldPose = local != _state.written;
    Place();
    // Place has adopted the move and put the node at its anchors under the new parent. If local
    // was 50 and it now stands at 80, the position shifts by -30 and the node returns to 50.
    if (keptWorldPose) SetAnchoredPosition(_state.position + local - _state.written);
}

void UiRect::OnChildrenChanged() {
    GetSystem<LayoutQueue>().AddIfItHasLayout(*this);
}

void UiRect::AdoptNodeMove() {
    // The position must come first, since it is derived from the old `written`.
    _state.position = AnchoredPosition();
    _state.written = GetNode().LocalPosition();
}

Rect UiRect::ParentBox() const {
    const UiRect* parent = ParentRect();
    return parent ? parent->LocalRect() : Rect{};
}

Rect UiRect::BoxIn(const Rect& parentBox) const {
    // A parent 200 wide with anchors 0.25 and 0.75 and a delta of 20 gives a width of 120; with
    // pivot 0.5 the box starts at x = -60.
    const Vector2 size = parentBox.Size() * (_state.anchorMax - _state.anchorMin) + _state.sizeDelta;
    return {-size.x * _state.pivot.x, -size.y * _state.pivot.y, size.x, size.y};
}

void UiRect::Place() {
    PlaceIn(ParentBox());
}

void UiRect::PlaceIn(const Rect& parentBox) {
    Node& node = GetNode();
    AdoptNodeMove();
    const Vector2 local =
        parentBox.PointAt(glm::mix(_state.anchorMin, _state.anchorMax, _state.pivot)) + _state.position;
    // `written` is updated before the node moves, so the rectangle's own move is never taken for
    // someone else's. The node's z is kept.
    if (std::exchange(_state.written, local) != local) node.SetLocalPosition({local, node.LocalPosition().z});

    const bool first = !std::exchange(_placed, true);
    const Rect oldBox = std::exchange(_box, BoxIn(parentBox));
    const bool roomChanged = std::exchange(_parentBox, parentBox).Size() != parentBox.Size();
    _placedUnder = node.Parent();
    // The box is relative to the pivot, so a mere move leaves it equal and the rectangles below
    // need no work.
    if (_box != oldBox || first) {
        for (const auto& child : node.ChildList()) {
            if (auto* rect = child->Get<UiRect>()) rect->PlaceIn(_box);
        }
    }
    const bool resized = _box.Size() != oldBox.Size();
    // A parent's new size counts even when this box stays the same. Both notices come after the
    // children are placed, so listeners find the rectangles below up to date.
    if (resized || roomChanged) GetSystem<LayoutQueue>().NoteResize(*this);
    if (resized) sizeChanged.Raise();
}

} // namespace Engine
