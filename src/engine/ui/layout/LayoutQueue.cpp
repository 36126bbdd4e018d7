/*
 * Collects rectangles whose layout is out of date and redoes them in the layout phase, or at once
 * through Layout::Flush. Add climbs to the topmost group that a change can affect, Flush takes the
 * list in rounds, and Rebuild arranges widths and then heights from that rectangle down.
 * Layout::Measure is the other half: controllers call it to learn what a node wants.
 */
#include "engine/ui/layout/LayoutQueue.h"

#include "engine/core/ScopeExit.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace Engine {
namespace {

/// A layout that keeps upsetting itself goes on in the next frame.
constexpr int MaxRoundsPerFlush = 4;

// Arranges a node before its children, so that children see their parent's new size. On each node,
// controllers that place only themselves go first, since a group needs the node's own size to
// place children.
void ArrangeTree(Node& node, int axis) {
    for (const bool children : {false, true}) {
        // By index: arranging can add rectangles and raise events.
        for (std::size_t i = 0; i < node.Components().size(); ++i) {
            Component& component = *node.Components()[i];
            auto* controller = dynamic_cast<LayoutController*>(&component);
            if (controller && component.IsEnabled() && controller->ArrangesChildren() == children)
                controller->Arrange(axis);
        }
    }
    for (std::size_t i = 0; i < node.ChildList().size(); ++i) {
        if (Node& child = *node.ChildList()[i]; child.IsActiveSelf()) ArrangeTree(child, axis);
    }
}

LayoutGroup* GroupAbove(const Node& node) {
    const Node* parent = node.ParentPointer();
    auto* group = parent ? parent->Get<LayoutGroup>() : nullptr;
    return group && group->IsEnabled() ? group : nullptr;
}

} // namespace

void LayoutQueue::Add(UiRect& rect) {
    if (!rect.GetNode().IsActive()) return;
    UiRect* top = &rect;
    // A child's size can change its group's size, and so on upwards, so the outermost of an
    // unbroken chain of enabled groups is queued instead of the rectangle itself.
    while (const LayoutGroup* group = GroupAbove(top->GetNode())) {
        auto* above = group->GetNode().Get<UiRect>();
        if (!above) break;
        top = above;
    }
    // A rectangle without a controller has nothing to redo, and one already queued is not added
    // twice.
    if (top->GetNode().Get<LayoutController>() && std::ranges::find(_stale, Ref(top)) == _stale.end())
        _stale.emplace_back(top);
}

void LayoutQueue::AddIfItHasLayout(UiRect& rect) {
    if (rect.GetNode().Get<LayoutController>()) Add(rect);
}

void LayoutQueue::NoteResize(UiRect& rect) {
    // Resizes made by a rebuild are its own work; queueing them would make each layout ask for
    // another.
    if (!_rebuilding) Add(rect);
}

void LayoutQueue::Rebuild(UiRect& rect) {
    const Vector2 oldSize = rect.Size();
    {
        // Puts back the earlier value rather than false, so that a rebuild nested in another does
        // not end the outer one's guard.
        const ScopeExit restore([this, was = std::exchange(_rebuilding, true)] { _rebuilding = was; });
        // All widths in the tree are settled before any height, because a height may depend on a
        // width.
        ArrangeTree(rect.GetNode(), 0);
        ArrangeTree(rect.GetNode(), 1);
    }
    // The group above placed this rectangle by its old size, so it has to run again.
    if (rect.Size() != oldSize && GroupAbove(rect.GetNode())) Add(rect);
}

void LayoutQueue::Flush() {
    for (int round = 0; round < MaxRoundsPerFlush && !_stale.empty(); ++round) {
        // The list is emptied before the loop, so whatever a rebuild queues lands in a new list
        // for the next round and does not disturb this one.
        for (const Ref<UiRect>& rect : std::exchange(_stale, {})) {
            // An earlier rebuild in this round may have removed or deactivated the rectangle.
            if (rect && rect->GetNode().IsActive()) Rebuild(*rect);
        }
    }
}

void LayoutQueue::Run(Phase phase) {
    if (phase == Phase::Layout) Flush();
}

void Layout::MarkDirty(UiRect& rect) {
    GetSystem<LayoutQueue>().Add(rect);
}

void Layout::Rebuild(UiRect& rect) {
    GetSystem<LayoutQueue>().Rebuild(rect);
}

void Layout::Flush() {
    GetSystem<LayoutQueue>().Flush();
}

LayoutSize Layout::Measure(const UiRect& rect, int axis) {
    // Starting at 0 turns a source's negative "no opinion" into 0; among several sources the
    // largest value wins.
    LayoutSize size{0, 0, 0};
    // Goes over a copy, so a Measure that changes the node's components does not upset the loop.
    for (const auto& component : std::vector(rect.GetNode().Components())) {
        if (auto* source = dynamic_cast<LayoutSource*>(component.get()); source && component->IsEnabled()) {
            const LayoutSize wanted = source->Measure(axis);
            size = {std::max(size.min, wanted.min), std::max(size.preferred, wanted.preferred),
                    std::max(size.flexible, wanted.flexible)};
        }
    }
    // The element replaces the measured values, even with smaller ones: a measured 120 becomes its
    // 80. The minimum still holds, so with a minimum of 100 the preferred size ends at 100.
    if (const auto* element = rect.GetNode().Get<LayoutElement>(); element && element->IsEnabled()) {
        const LayoutSize& wanted = element->Wanted(axis);
        if (wanted.min >= 0) size.min = wanted.min;
        if (wanted.preferred >= 0) size.preferred = wanted.preferred;
        if (wanted.flexible >= 0) size.flexible = wanted.flexible;
    }
    size.preferred = std::max(size.preferred, size.min);
    return size;
}

} // namespace Engine
