#include "game/flight/bots/BotDanger.h"

namespace Vostrelin {

BotDanger::BotDanger(Ref<Node> root, Vector3 worldCenter, float radius, float halfHeight)
    : _root(std::move(root)), _radius(radius), _halfHeight(halfHeight) {
    _localCenter = _root ? _root->InverseTransformPoint(worldCenter) : worldCenter;
}

BotDanger::BotDanger(Bounds box) : _isBox(true), _box(box) {}

std::optional<BotDanger> BotDanger::FromGiant(const Giant*) {
    return std::nullopt;
}

std::optional<BotDanger> BotDanger::FromMotion(const PropMotion*) {
    return std::nullopt;
}

bool BotDanger::Lethal(const Collider&) {
    return false;
}

Vector3 BotDanger::CapsuleCenter() const {
    return _root ? _root->TransformPoint(_localCenter) : _localCenter;
}

float BotDanger::Depth(Vector3, float) const {
    return -Infinity;
}

float BotDanger::Distance(Vector3, Vector3, float, float) const {
    return Infinity;
}

} // namespace Vostrelin
