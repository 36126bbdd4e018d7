/*
 * Throws the pieces of a model outward, shrinks them away and can put them back. StartParts gives
 * each piece a random spin and push, which the piece then applies by itself in Update, while one
 * DelayDestroy per piece waits and scales it down. The break ends when the last of these has
 * ended. Until then _isReady is false, which turns away a second break and keeps ResetParts
 * waiting.
 */
#include "game/liveops/piggy/PartsDestroy.h"

namespace Vostrelin {

REGISTER_COMPONENT(PartDestroy);
REGISTER_COMPONENT(SimplePartsDestroy);

void PartDestroy::SetVelocities(Vector3 angularVelocity, Vector3 linearVelocity) {
    _angularVelocity = angularVelocity;
    _linearVelocity = linearVelocity;
    _flying = true;
}

void PartDestroy::Update() {
    if (!_flying) return;
    const float dt = Time::DeltaTime();
    // The speed changes before the position: from rest, a frame of 0.1 s gives y = -0.981 and
    // moves the piece down by 0.0981.
    _linearVelocity.y -= Gravity * dt;
    Node& node = GetNode();
    node.SetLocalPosition(node.LocalPosition() + _linearVelocity * dt);
    node.SetLocalRotation(node.LocalRotation() * Euler(_angularVelocity * dt));
}

void SimplePartsDestroy::Describe(Fields& f) {
    f("_parts", _parts);
    f("_turnOffPart", _turnOffPart);
    f("_angularVelocity", _angularVelocity);
    f("_angularVelocityPower", _angularVelocityPower);
    f("_velocityPower", _velocityPower);
    f("_timeDelay", _timeDelay);
    f("_timeCoefficient", _timeCoefficient);
    f("_directionOffset", _directionOffset);
    f("_startLocalScale", _startLocalScale);
    f("_endLocalScale", _endLocalScale);
    f("_unparentChild", _unparentChild);
}

void SimplePartsDestroy::CollectParts() {
    _parts.clear();
    // Inactive pieces count too, since a finished break may have switched them off.
    for (PartDestroy* part : GetNode().GetAllInChildren<PartDestroy>(Search::IncludeInactive))
        _parts.emplace_back(*part);
}

Task<> SimplePartsDestroy::StartParts(Ref<Node> newParent) {
    if (!_isReady) co_return;
    _isReady = false;
    // Runs on an exception as well, so a failed break can't leave ResetParts waiting forever.
    const ScopeExit ready([this] { _isReady = true; });
    // Poses are kept at the first break only; later the pieces may lie scattered. Entry i of both
    // lists belongs to _parts[i], which ResetParts relies on.
    if (!_startPositions) {
        _startPositions.emplace();
        for (const Ref<PartDestroy>& part : _parts) {
            _startPositions->push_back(part->GetNode().LocalPosition());
            _startRotations.push_back(part->GetNode().LocalRotation());
        }
    }
    std::vector<Task<>> ends;
    for (const Ref<PartDestroy>& part : _parts) {
        if (!part) continue;
        Node& piece = part->GetNode();
        // Read before the parent can change, so that the direction is measured from the model's
        // own origin.
        const Vector3 piecePosition = piece.LocalPosition();
        if (_unparentChild && newParent) piece.SetParent(newParent);
        // Braced, so that x, y and z are drawn in that order.
        const Vector3 spin{_angularVelocity.Random(), _angularVelocity.Random(), _angularVelocity.Random()};
        const float spinPower = _angularVelocityPower.Random();
        // Out from the model's middle, in the model's own space, where the pieces move.
        const Vector3 direction = Normalized(piecePosition);
        const float pushPower = _velocityPower.Random();
        // The offset is added after normalizing: with the defaults, a piece at (3, 0, 0) pushed by
        // 2 flies at (2, 3.4, 0).
        part->SetVelocities(spin * spinPower, (direction + _directionOffset) * pushPower);
        ends.push_back(DelayDestroy(part, _timeDelay.Random(), true));
    }
    co_await WhenAll(std::move(ends));
}

Task<> SimplePartsDestroy::DelayDestroy(Ref<PartDestroy> piece, float waitDelay, bool isScaleAnimation) {
    co_await Delay(waitDelay);
    if (!piece) co_return;
    if (isScaleAnimation) {
        const Vector3 start = piece->GetNode().LocalScale();
        // At the default coefficient of 3 this takes about a third of a second. The piece can
        // vanish during a wait, so it is checked every frame. The last t seldom hits 1, hence the
        // exact end scale after the loop.
        for (float t = 0; t <= 1 && piece;) {
            piece->GetNode().SetLocalScale(Lerp(start, _endLocalScale, std::clamp(t, 0.0f, 1.0f)));
            t += Time::DeltaTime() * _timeCoefficient; // this frame's time, before waiting for the next
            co_await NextFrame();
        }
        if (piece) piece->GetNode().SetLocalScale(_endLocalScale);
    }
    if (piece && _turnOffPart) piece->GetNode().SetActive(false);
}

Task<> SimplePartsDestroy::ResetParts() {
    while (!_isReady)
        co_await NextFrame();
    for (size_t i = 0; i < _parts.size(); ++i) {
        if (!_parts[i]) continue;
        Node& piece = _parts[i]->GetNode();
        piece.SetLocalScale(_startLocalScale);
        // Before the first break there are no poses to restore.
        if (_startPositions) {
            piece.SetLocalPosition((*_startPositions)[i]);
            piece.SetLocalRotation(_startRotations[i]);
        }
        piece.SetActive(true);
    }
}

} // namespace Vostrelin
