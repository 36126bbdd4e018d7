#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Runtime.h"
#include "game/common/Game.h"

namespace Engine {
class Graphic;
class UiRect;
} // namespace Engine

namespace Vostrelin {

/// A component that pulses its node's scale. Such a node is measured at its largest.
class IUiPulse {
public:
    virtual ~IUiPulse() = default;
    virtual Vector3 PeakLocalScale() const = 0;
};

/// Measures what a part of the interface really draws, in world space. It remembers each node's first pose, so that
/// one whose scale or rotation has moved since counts as unscaled or unturned.
class UiDrawnBounds final : public System {
public:
    /// With a filter, only the graphics that overlap it horizontally count.
    static std::optional<Rect> TryGet(Node& root, std::optional<Rect> horizontalFilter = {});
    /// What one graphic draws, in world space, as it stands now: an animated scale or turn counts, and so does a
    /// graphic that is hidden or transparent.
    static std::optional<Rect> TryGetGraphic(const Graphic& graphic);
    /// The layout rectangle of `rect` in world space, through its parent; none without a parent or an area.
    static std::optional<Rect> TryGetLayoutRect(const UiRect& rect);

private:
    struct FirstPose {
        Ref<Node> node;
        Vector3 scale;
        Quaternion rotation;
        bool scaleAnimated = false;
        bool rotationAnimated = false;
        /// False once the cache was cut: the next pose seen is taken as the first again.
        bool posed = true;
    };

    /// Laid out up to `root` when there is one.
    std::optional<Rect> Measure(const Graphic& graphic, const Node* root);
    Matrix4 LaidOutPose(Node& node);

    std::unordered_map<const Node*, FirstPose> _firstPoses;
};

} // namespace Vostrelin
