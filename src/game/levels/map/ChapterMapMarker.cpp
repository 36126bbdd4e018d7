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

void ChapterMapMarker::StandAt(Vector3 place) {
    Node& node = GetNode();
    Tweens::Kill(node);
    node.SetActive(true);
    node.SetPosition(place);
    // In local units, so that the bob follows the page when that is scaled or the window resized.
    Tweens::LocalMoveY(node, node.LocalPosition().y + _idleBobAmount * UiRect::Of(node).Height(), _idleBobDuration)
        .SetEase(Ease::InOutSine)
        .SetLoops(Tween::Forever, LoopType::Yoyo);
}

void ChapterMapMarker::Hide() {
    Tweens::Kill(GetNode());
    GetNode().SetActive(false);
    GetNode().SetLocalScale(VectorOne);
}

Task<> ChapterMapMarker::MoveAsync(Vector3 place, float seconds, Ease ease, CancellationToken ct) {
    Tweens::Kill(GetNode());
    Audio::Play("Whoosh");
    return Tweens::Move(GetNode(), place, seconds).SetEase(ease).Await(ct, TweenCancel::KillAndThrow);
}

Task<> ChapterMapMarker::VanishIntoAsync(Vector3 place, float seconds, CancellationToken ct) {
    const Task<> move = MoveAsync(place, seconds, Ease::InOutQuad, ct);
    Tweens::Scale(GetNode(), _markerShrinkScale, seconds).SetEase(Ease::InQuad);
    co_await move;
    Hide();
}

} // namespace Vostrelin
