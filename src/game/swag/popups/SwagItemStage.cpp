/*
 * Puts one item on a popup's turntable, as a live model scaled to fit or else as a flat icon. Each
 * Show begins with Clear, which takes down the model that _itemInstance holds from the call
 * before. The new model is dressed, layered and stripped of collisions before it is measured and
 * fitted.
 */
#include "game/swag/popups/SwagItemStage.h"

#include "engine/physics/Collider.h"
#include "game/swag/popups/SwagItemBounds.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagItemStage);

void SwagItemStage::Describe(Fields& f) {
    f("_turntable", _turntable);
    f("_icon", _icon);
    f("_size", _size);
}

void SwagItemStage::Clear() {
    if (_itemInstance) _itemInstance->DestroyImmediate();
    _icon->SetEnabled(false);
}

void SwagItemStage::Show(const Template& model, const Sprite& icon, const std::function<void(Node&)>& dress) {
    Clear();
    _icon->SetSprite(icon);
    _icon->SetEnabled(!model && static_cast<bool>(icon));
    if (!model) return;

    _itemInstance = Services()->Instantiate(model, _turntable);
    if (dress) dress(*_itemInstance);
    _itemInstance->SetLayerRecursively(_turntable->Layer());
    // At canvas size, a skin's colliders would stand in the level as huge obstacles.
    for (Collider* collider : _itemInstance->GetAllInChildren<Collider>(Search::IncludeInactive))
        collider->SetEnabled(false);
    _itemInstance->SetLocalPosition(VectorZero);
    if (const std::optional<Bounds> bounds = SwagItemBounds::TryMeasure(*_itemInstance)) {
        const Vector3 size = bounds->Size();
        // The longest side sets the scale, which keeps the proportions: at _size 400, a 2 x 4 x 1
        // model grows 100 times.
        const float scale = _size / std::max({size.x, size.y, size.z});
        _itemInstance->SetLocalScale(_itemInstance->LocalScale() * scale);
        // The bounds were measured before scaling, so the centre is scaled too: one at height 2
        // needs a shift of -200.
        _itemInstance->SetLocalPosition(-bounds->center * scale);
    }
}

} // namespace Vostrelin
