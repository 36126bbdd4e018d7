#pragma once

#include "engine/animation/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "game/common/Game.h"

namespace Engine {
class CanvasGroup;
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

/// One racer on the race bar: the avatar and a dot that glide after the racer's progress, run to the finish flag and
/// grey out when the racer leaves.
class RaceBarMarker final : public Component {
public:
    static constexpr float ToFinishSeconds = 0.45f;
    static constexpr Color DroppedDot{0.45f, 0.45f, 0.45f, 1};

    void Bind(const Sprite& avatar, bool isLocal);
    /// At fraction `x` along the bar, at once.
    void Place(float x);
    /// The progress to glide to; ignored once dropped.
    void Reach(float progress);
    /// An exponential follow, the same at any frame rate.
    void Tick(float deltaTime, float followSpeed);
    /// Runs to the flag at `at` and stays there for `holdSeconds` whatever progress arrives.
    void Finish(float at, float holdSeconds);
    /// The racer left: the marker stops where it is, for good, in grey.
    void Drop();

    /// Where the marker is drawn, 0..1.
    float Shown() const { return _shown; }
    float Target() const { return _target; }
    bool IsDropped() const { return _dropped; }

    void Describe(Fields& f) override;

private:
    Ref<Image> _avatar;
    Ref<Image> _dot;
    Ref<Text> _placeText;
    Ref<CanvasGroup> _group;
    Color _localDot{0.2f, 0.6f, 1, 1};
    Color _otherDot{0.75f, 0.78f, 0.82f, 1};
    Ref<Node> _icon;
    float _localScale = 1.2f;

    Vector3 _iconScale{0};
    float _target = 0;
    float _holdLeft = 0;
    bool _dropped = false;
    Tween _finish;
    float _shown = 0;
};

/// One filled triangle, apex up, in the graphic's colour: an arrow once turned.
class TriangleGraphic final : public Graphic {
protected:
    void BuildMesh(UiMesh& mesh, const Rect& box, const Color& tint) override;
};

} // namespace Vostrelin
