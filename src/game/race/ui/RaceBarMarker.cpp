/*
 * Moves a racer's marker along the race bar and draws a plain triangle. Reach sets a target and
 * Tick glides towards it, Finish hands the movement to a tween, and Drop stops both. Position
 * changes go through Place, which keeps _shown equal to what is drawn, so each motion starts where
 * the last one left the marker.
 */
#include "game/race/ui/RaceBarMarker.h"

#include "engine/animation/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <cmath>

namespace Vostrelin {

REGISTER_COMPONENT(RaceBarMarker);
REGISTER_COMPONENT(TriangleGraphic);

void RaceBarMarker::Describe(Fields& f) {
    f.Optional("_avatar", _avatar);
    f.Optional("_dot", _dot);
    f.Optional("_placeText", _placeText);
    f.Optional("_group", _group);
    f("_localDot", _localDot);
    f("_otherDot", _otherDot);
    f.Optional("_icon", _icon);
    f("_localScale", _localScale);
}

void RaceBarMarker::Bind(const Sprite& avatar, bool isLocal) {
    if (_avatar) {
        _avatar->SetSprite(avatar);
        _avatar->SetEnabled(static_cast<bool>(avatar));
    }
    if (_dot) _dot->SetColor(isLocal ? _localDot : _otherDot);
    if (_icon) {
        // Taken once, before the first scaling. Read again on a later Bind, a local scale of 1.2
        // would grow to 1.44.
        if (_iconScale == Vector3(0)) _iconScale = _icon->LocalScale();
        _icon->SetLocalScale(_iconScale * (isLocal ? _localScale : 1.0f));
    }
    if (_placeText) _placeText->GetNode().SetActive(false);
    if (_group) _group->SetAlpha(1);
    _target = 0;
    Place(0);
}

void RaceBarMarker::Place(float x) {
    _shown = x;
    // Equal anchors pin the marker to a fraction of its parent, so it keeps its place when the bar
    // changes size.
    UiRect::Of(GetNode()).SetAnchors({x, 0.5f}, {x, 0.5f});
}

void RaceBarMarker::Reach(float progress) {
    if (!_dropped) _target = Clamp01(progress);
}

void RaceBarMarker::Tick(float deltaTime, float followSpeed) {
    // Progress that arrives during the hold only changes _target; the glide towards it starts
    // afterwards.
    if (_holdLeft > 0) {
        _holdLeft -= deltaTime;
        return;
    }
    // The tween owns the position while it runs.
    if (_finish.IsActive()) return;
    // At followSpeed 10, one 0.1 s frame covers 63% of the gap; two 0.05 s frames cover 39% of
    // what is left each time and end at the same point.
    const float share = Clamp01(1 - std::exp(-followSpeed * deltaTime));
    Place(_shown + (_target - _shown) * share);
}

void RaceBarMarker::Finish(float at, float holdSeconds) {
    if (_dropped) return;
    _holdLeft = holdSeconds;
    _finish.Kill();
    _finish = Tweens::Value(_shown, at, ToFinishSeconds, [this](float x) { Place(x); })
                  .SetEase(Ease::OutQuad)
                  .SetUnscaled()
                  .SetLink(*this);
}

void RaceBarMarker::Drop() {
    if (_dropped) return;
    _holdLeft = 0;
    _dropped = true;
    _finish.Kill();
    // With no distance left to the target, further Ticks do not move the marker.
    _target = _shown;
    if (_avatar) _avatar->SetGreyscale(1);
    if (_dot) _dot->SetColor(DroppedDot);
}

void TriangleGraphic::BuildMesh(UiMesh& mesh, const Rect& box, const Color& tint) {
    const UiVertex apex{{box.x + box.width / 2, box.YMax()}, tint};
    const UiVertex left{{box.x, box.y}, tint};
    const UiVertex right{{box.XMax(), box.y}, tint};
    // The last two corners coincide, so the quad's second half has no area.
    mesh.AddQuad(left, apex, right, right);
}

} // namespace Vostrelin
