/*
 * Places the marker on the map, makes it bob and moves it between places. Placing, moving and
 * hiding all begin with StopBob, which ends the node's tweens and undoes the bob's offset. The
 * scale is remembered before the first shrink, so that PlaceStill and Hide can restore it.
 */
#include "game/levels/map/ChapterMapMarker.h"

#include "engine/animation/Tweens.h"
#include "engine/audio/Audio.h"
#include "engine/ui/UiRect.h"

namespace Vostrelin {

REGISTER_COMPONENT(ChapterMapMarker);

void ChapterMapMarker::Describe(Fields& f) {
    f("_idleBobAmount", _idleBobAmount);
    f("_idleBobDuration", _idleBobDuration);
    f("_markerShrinkScale", _markerShrinkScale);
}

float ChapterMapMarker::Height() const {
    return UiRect::Of(GetNode()).Height() * GetNode().WorldScale().y;
}

Vector3 ChapterMapMarker::BaseScale() {
    // Fixed by the first call, which therefore has to come before any scale tween.
    if (!_baseScale) _baseScale = GetNode().LocalScale();
    return *_baseScale;
}

void ChapterMapMarker::StopBob() {
    Tweens::Kill(GetNode());
    // Otherwise a marker stopped in mid-bob would keep the offset. The anchor is emptied as it is
    // read, so a second call moves nothing.
    if (const auto anchor = std::exchange(_bobAnchor, std::nullopt)) GetNode().SetLocalPosition(*anchor);
}

void ChapterMapMarker::StandAt(Vector3 place) {
    Node& node = GetNode();
    StopBob();
    BaseScale();
    node.SetActive(true);
    node.SetPosition(place);
    if (_idleBobAmount <= 0 || _idleBobDuration <= 0) return;
    // Taken after the move to the new place, which is where the bob must return.
    _bobAnchor = node.LocalPosition();
    // A share of its height on screen, tweened in local units so that the bob follows the page when that is scaled or
    // the window resized.
    const float rise = _idleBobAmount * UiRect::Of(node).Height() * node.LocalScale().y;
    // An amount of 0.08 with a height of 100 at scale 1 rises 8 units, then sinks back, over and
    // over.
    Tweens::LocalMoveY(node, node.LocalPosition().y + rise, _idleBobDuration)
        .SetEase(Ease::InOutSine)
        .SetLoops(Tween::Forever, LoopType::Yoyo);
}

void ChapterMapMarker::PlaceStill(Vector3 place) {
    StopBob();
    GetNode().SetLocalScale(BaseScale());
    GetNode().SetPosition(place);
    GetNode().SetActive(true);
}

void ChapterMapMarker::Hide() {
    StopBob();
    GetNode().SetActive(false);
    GetNode().SetLocalScale(BaseScale());
}

Task<> ChapterMapMarker::MoveAsync(Vector3 place, float seconds, Ease ease, CancellationToken ct) {
    StopBob();
    GetNode().SetActive(true);
    Audio::Play("Whoosh");
    return Tweens::Move(GetNode(), place, seconds).SetEase(ease).Await(ct, TweenCancel::KillAndThrow);
}

Task<> ChapterMapMarker::VanishIntoAsync(Vector3 place, float seconds, CancellationToken ct) {
    const Vector3 base = BaseScale();
    // The move comes first because its StopBob kills the node's tweens, and a shrink started
    // earlier would be killed with them. Its own tween starts at the call, so both run side by
    // side.
    const Task<> move = MoveAsync(place, seconds, Ease::InOutQuad, ct);
    Tweens::Scale(GetNode(), base * _markerShrinkScale, seconds).SetEase(Ease::InQuad);
    co_await move;
    Hide();
}

} // namespace Vostrelin
