/*
 * Draws a rope through the positions held in _knots, one for each node present in points.
 * LateUpdate either puts the knots on their nodes through Settle or lets the inner ones spring
 * after them. Submit then reads the knots, not the nodes, and builds a tube or a row of links
 * between them. The first length measured becomes _restLength, against which later stretching
 * thins the rope.
 */
#include "engine/render/effects/RopeRenderer.h"

#include "engine/core/Time.h"
#include "engine/render/DrawList.h"

namespace Engine {

REGISTER_COMPONENT(RopeRenderer);

namespace {

constexpr std::uint32_t TubeSides = 8;
constexpr float TwangRadiansPerSecond = 28;
constexpr float TwangDecay = 4.5f;
constexpr float ThinnestShare = 0.55f;

} // namespace

void RopeRenderer::Settle() {
    _knots.clear();
    for (const Ref<Node>& point : points)
        if (point) _knots.push_back({point->Position()});
    // Kept from the first length above zero. Later calls leave it alone, so that a rope settled
    // while stretched stays thin.
    if (_restLength == 0) _restLength = CurrentLength();
}

Bounds RopeRenderer::LocalBounds() const {
    return WorldBounds().Transformed(GetNode().WorldToLocal());
}

Bounds RopeRenderer::WorldBounds() const {
    Bounds bounds{_knots.empty() ? GetNode().Position() : _knots.front().position};
    for (const Knot& knot : _knots)
        bounds.Encapsulate(knot.position);
    bounds.Expand(4 * radius * thicknessScale);
    return bounds;
}

void RopeRenderer::Submit(DrawList& list) {
    const float length = CurrentLength();
    // This also rules out fewer than two knots, so that _knots.front() exists, and a division by
    // zero segments.
    if (length <= 0 || segments < 1) return;
    // Length times cross-section stays the same: at twice the rest length the thickness falls to
    // the root of 0.5, about 0.71. From about 3.3 times on the lower limit holds, and a slack rope
    // gets no thicker than at rest.
    const float thickness = radius * thicknessScale * Clamp(std::sqrt(_restLength / length), ThinnestShare, 1);
    if (link.mesh) {
        BuildChain(thickness);
        list.AddInstanced(*link.mesh, _links, material);
    } else {
        BuildTube(thickness);
        list.Add(_tube, Trs(_knots.front().position, NoRotation, VectorOne), material);
    }
}

void RopeRenderer::Describe(Fields& f) {
    Renderer::Describe(f);
    f("points", points);
    f("radius", radius);
    f("thicknessScale", thicknessScale);
    f("stripes", stripes);
    f("link", link);
    f("segments", segments);
}

void RopeRenderer::OnEnable() {
    Renderer::OnEnable();
    Settle();
}

void RopeRenderer::LateUpdate() {
    // Swinging pairs knots and points by index, but Settle leaves out empty points, so with one
    // missing the two would no longer match.
    const bool intact = _knots.size() == points.size() &&
                        std::ranges::all_of(points, [](const Ref<Node>& point) { return point != nullptr; });
    if (_isHeld || !intact) return Settle();

    // A damped spring, solved exactly so that a long frame cannot upset it.
    const float fade = std::exp(-TwangDecay * Time::DeltaTime());
    // Offset and velocity / 28 turn together round a shrinking circle, so two half frames land
    // where one whole frame does. A swing takes 2 pi / 28, about 0.22 seconds, and leaves about 36
    // percent of its width.
    const float cos = std::cos(TwangRadiansPerSecond * Time::DeltaTime());
    const float sin = std::sin(TwangRadiansPerSecond * Time::DeltaTime());
    for (std::size_t index = 0; index < _knots.size(); ++index) {
        Knot& knot = _knots[index];
        const Vector3 rest = points[index]->Position();
        // The ends stay on their nodes: their offset is zero here, and Settle gave them no
        // velocity.
        const bool isEnd = index == 0 || index + 1 == _knots.size();
        const Vector3 offset = isEnd ? VectorZero : knot.position - rest;
        knot = {rest + (offset * cos + knot.velocity * (sin / TwangRadiansPerSecond)) * fade,
                (knot.velocity * cos - offset * (sin * TwangRadiansPerSecond)) * fade};
    }
}

float RopeRenderer::CurrentLength() const {
    float length = 0;
    for (std::size_t index = 1; index < _knots.size(); ++index)
        length += Distance(_knots[index - 1].position, _knots[index].position);
    return length;
}

/// Halfway between the directions of the spans that meet there.
Vector3 RopeRenderer::DirectionAt(std::size_t knot) const {
    const Vector3 here = _knots[knot].position;
    return Normalized(here - _knots[knot > 0 ? knot - 1 : 0].position) +
           Normalized(_knots[std::min(knot + 1, _knots.size() - 1)].position - here);
}

void RopeRenderer::BuildTube(float thickness) {
    _tube.Clear();
    const auto addRing = [&](std::size_t span, int step, Color color) {
        const Vector3 from = _knots[span].position, to = _knots[span + 1].position;
        const Vector3 center = Lerp(from, to, static_cast<float>(step) / static_cast<float>(segments));
        // Spans that meet at a knot share one direction there, so the ring that closes one and the
        // ring that opens the next coincide and leave no gap.
        const Quaternion facing = LookRotation(step == 0          ? DirectionAt(span)
                                               : step == segments ? DirectionAt(span + 1)
                                                                  : to - from);
        for (std::uint32_t side = 0; side < TubeSides; ++side) {
            const Vector3 normal =
                facing * AngleAxis(360.0f * static_cast<float>(side) / TubeSides, Axis::Forward) * Axis::Up;
            _tube.positions.push_back(center - _knots.front().position + normal * thickness);
            _tube.normals.push_back(normal);
            _tube.colors.push_back(color);
        }
    };
    std::size_t stripe = 0;
    for (std::size_t span = 0; span + 1 < _knots.size(); ++span) {
        // The stripe count runs on across knots: with 8 segments and 3 colours the second span
        // starts at index 8 % 3 = 2. A stripe has two rings of its own, so that colours meet
        // sharply instead of blending.
        for (int step = 0; step < segments; ++step, ++stripe) {
            const auto first = static_cast<std::uint32_t>(_tube.positions.size());
            const Color color = stripes.empty() ? Color::White : stripes[stripe % stripes.size()];
            addRing(span, step, color);
            addRing(span, step + 1, color);
            for (std::uint32_t side = 0; side < TubeSides; ++side) {
                const std::uint32_t a = first + side, b = first + (side + 1) % TubeSides;
                _tube.AddQuadIndices(a, b, b + TubeSides, a + TubeSides);
            }
        }
    }
    _tube.MarkChanged();
}

void RopeRenderer::BuildChain(float thickness) {
    _links.clear();
    for (std::size_t span = 0; span + 1 < _knots.size(); ++span) {
        const Vector3 from = _knots[span].position;
        // A span of 4 with 8 segments gives links 0.5 long, the first centred at 0.25. The model
        // is one unit long, so its y scale is the link's length, while x and z take the rope's
        // diameter.
        const Vector3 step = (_knots[span + 1].position - from) / static_cast<float>(segments);
        for (int index = 0; index < segments; ++index) {
            const Quaternion rotation = FromToRotation(Axis::Up, step) * AngleAxis(index % 2 == 0 ? 0 : 90, Axis::Up);
            _links.push_back(Trs(from + step * (static_cast<float>(index) + 0.5f), rotation,
                                 {2 * thickness, Length(step), 2 * thickness}));
        }
    }
}

} // namespace Engine
