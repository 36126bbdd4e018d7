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
    Remove();
    _checkedRoot = GetNode().Root();
    const SkinOffset* match = FindMatch();
    if (!match) return;
    const Vector3 worldDelta = GetNode().TransformVector(match->offset);
    Apply(GetNode(), worldDelta);
    for (const auto& node : _alsoMove)
        if (node) Apply(*node, worldDelta);
}

const WingVariantSkinOffset::SkinOffset* WingVariantSkinOffset::FindMatch() const {
    for (const Node* ancestor = GetNode().ParentPointer(); ancestor; ancestor = ancestor->ParentPointer())
        for (const SkinOffset& entry : _offsets)
            if (!entry.skinNameContains.empty() &&
                Strings::ContainsIgnoreCase(ancestor->Name(), entry.skinNameContains))
                return &entry;
    return nullptr;
}

void WingVariantSkinOffset::Apply(Node& node, Vector3 worldDelta) {
    const Vector3 local = node.Parent() ? node.Parent()->InverseTransformVector(worldDelta) : worldDelta;
    node.SetLocalPosition(node.LocalPosition() + local);
    _moved.push_back({node, local});
}

void WingVariantSkinOffset::Remove() {
    for (const auto& [node, local] : _moved)
        if (node) node->SetLocalPosition(node->LocalPosition() - local);
    _moved.clear();
}

} // namespace Vostrelin
