/*
 * Lends out coins and takes them back for reuse. `Get` takes the one that has waited longest, or
 * makes a new one when none waits, and the coin returns through `Release` at the end of its life.
 * A coin from `Get` is still and shrunk to nothing until it is launched.
 */
#include "game/chests/ContentItemPool.h"

#include "game/chests/ContentItemLauncher.h"

namespace Vostrelin {

ContentItemPool::ContentItemPool(Template itemTemplate, Ref<Node> parent, int initialSize)
    : _template(std::move(itemTemplate)), _parent(std::move(parent)) {
    for (int i = 0; i < initialSize; ++i)
        _available.push_back(CreateInstance());
}

Ref<ContentItemLauncher> ContentItemPool::Get(Vector3 position, Quaternion rotation) {
    Ref<ContentItemLauncher> item;
    if (_available.empty()) {
        item = CreateInstance();
    } else {
        item = _available.front();
        _available.pop_front();
    }
    Node& node = item->GetNode();
    // Placed while still inactive, so a reused coin never shows where it last ended.
    node.SetPositionAndRotation(position, rotation);
    node.SetActive(true); // the first activation reads the collider as it was made
    item->ResetState();
    return item;
}

void ContentItemPool::Release(const Ref<ContentItemLauncher>& item) {
    if (!item) return;
    item->GetNode().SetActive(false);
    // Release a coin once per `Get`: a second entry would lend it to two throws.
    _available.push_back(item);
}

Ref<ContentItemLauncher> ContentItemPool::CreateInstance() {
    const Ref<ContentItemLauncher> item = InstantiateInactive(_template, _parent)->Require<ContentItemLauncher>();
    // The coin keeps this plain pointer, so the pool must stay at its address while its coins
    // live.
    item->SetPool(this);
    return item;
}

} // namespace Vostrelin
