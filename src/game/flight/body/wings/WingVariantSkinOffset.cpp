/*
 * Shifts a node and the nodes listed with it by an offset chosen from the names of its ancestors,
 * and can take the shift back. LateUpdate watches for a new root, and Refresh then undoes the old
 * shift, looks for a match and applies it. What each node was given is kept in `_moved`, so Remove
 * subtracts just that and leaves other movement alone.
 */
#include "game/flight/body/wings/WingVariantSkinOffset.h"

#include "engine/core/Strings.h"

namespace Vostrelin {

REGISTER_COMPONENT(WingVariantSkinOffset);

void WingVariantSkinOffset::SkinOffset::Describe(Fields& f) {
    f("skinNameContains", skinNameContains);
    f("offset", offset);
}

void WingVariantSkinOffset::Describe(Fields& f) {
    f("_offsets", _offsets);
    f("_alsoMove", _alsoMove);
}

void WingVariantSkinOffset::LateUpdate() {
    if (GetNode().Root() != _checkedRoot) Refresh();
}

void WingVariantSkinOffset::Refresh() {
    // The old shift comes off first, because Apply adds to the position as it stands and a second
    // shift would pile up on it.
    Remove();
    _checkedRoot = GetNode().Root();
    _active = FindMatch();
    if (!_active || _active->offset == VectorZero) return;
    const Vector3 worldShift = GetNode().TransformVector(_active->offset);
    Apply(GetNode(), worldShift);
    for (const Ref<Node>& node : _alsoMove)
        if (node) Apply(*node, worldShift);
}

/// The nearest skin above that a word fits wins; among the words, the first listed.
const WingVariantSkinOffset::SkinOffset* WingVariantSkinOffset::FindMatch() const {
    for (Ref<Node> ancestor = GetNode().Parent(); ancestor; ancestor = ancestor->Parent()) {
        const std::string name = Strings::ToLower(ancestor->Name());
        for (const SkinOffset& entry : _offsets)
            if (!entry.skinNameContains.empty() &&
                name.find(Strings::ToLower(entry.skinNameContains)) != std::string::npos)
                return &entry;
    }
    return nullptr;
}

void WingVariantSkinOffset::Apply(Node& node, Vector3 worldShift) {
    // A local position is measured in the parent's frame, so the world shift is turned into that
    // frame; a node without a parent takes it as it is.
    const Vector3 localShift = node.Parent() ? node.Parent()->InverseTransformVector(worldShift) : worldShift;
    node.SetLocalPosition(node.LocalPosition() + localShift);
    _moved.emplace_back(node, localShift);
}

void WingVariantSkinOffset::Remove() {
    for (const auto& [node, localShift] : _moved)
        if (node) node->SetLocalPosition(node->LocalPosition() - localShift);
    _moved.clear();
    _active = nullptr;
}

} // namespace Vostrelin
