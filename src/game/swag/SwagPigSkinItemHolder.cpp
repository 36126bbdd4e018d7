/*
 * Blends a skin's item mount, and the items posed on it, between narrow and wide poses. PoseItem
 * records each item it places along with its pose, and ApplyBlend later moves those recorded items
 * and the mount to the new blend. Both share the last blend value, so an item added late starts
 * where the others already are.
 */
#include "game/swag/SwagPigSkinItemHolder.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagPigSkinItemHolder);

namespace {

/// Below this squared length a scale counts as left unset.
constexpr float UnsetScale = 1e-10f;

} // namespace

NodePose SwagPigSkinItemHolder::ItemPose::Narrow() const {
    NodePose pose = narrow;
    // The threshold is on the squared length, so a scale shorter than 0.00001 becomes one.
    if (SqrLength(pose.scale) < UnsetScale) pose.scale = VectorOne;
    return pose;
}

void SwagPigSkinItemHolder::ItemPose::Describe(Fields& f) {
    narrow.Describe(f);
    f("wide", wide);
}

void SwagPigSkinItemHolder::Describe(Fields& f) {
    f.Optional("_itemHolder", _itemHolder);
    f("_shape", _shape);
    f("_narrow", _narrow);
    f("_wide", _wide);
    f("_upright", _upright);
    f("_itemPoses", _itemPoses);
}

std::optional<NodePose> SwagPigSkinItemHolder::ItemPoseOf(std::string_view itemId) const {
    const ItemPose* pose = FindPose(itemId);
    return pose ? std::optional(pose->Narrow()) : std::nullopt;
}

bool SwagPigSkinItemHolder::PoseItem(Node& item, std::string_view itemId) {
    const ItemPose* pose = FindPose(itemId);
    if (!pose) return false;
    std::erase_if(_posed, [](const auto& posed) { return !posed.first; });
    _posed.emplace_back(item, pose);
    pose->Place(item, _blend);
    return true;
}

const SwagPigSkinItemHolder::ItemPose* SwagPigSkinItemHolder::FindPose(std::string_view itemId) const {
    // An item without an id has no pose of its own, whatever the list holds.
    return itemId.empty() ? nullptr : _itemPoses.Find(itemId);
}

void SwagPigSkinItemHolder::CaptureDefaultPose() {
    if (!_default) _default = NodePose::Of(ItemHolder());
}

void SwagPigSkinItemHolder::ApplyBlend(float t) {
    // Must come before the mount moves, or an already blended pose would be kept as the default.
    CaptureDefaultPose();
    _blend = Clamp01(t);
    // Items destroyed since the last blend have to go first, as the loop below dereferences each
    // one.
    std::erase_if(_posed, [](const auto& posed) { return !posed.first; });
    for (const auto& [item, pose] : _posed)
        pose->Place(*item, _blend);

    if (_wide) _narrow.value_or(*_default).Towards(*_wide, _blend).ApplyTo(ItemHolder());
}

} // namespace Vostrelin
