#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class ContentItemLauncher;

/// Inactive coins waiting under one node, oldest first. It grows as a burst needs more than it holds; the coins stay
/// below that node, so they go when it does.
class ContentItemPool {
public:
    ContentItemPool(Template itemTemplate, Ref<Node> parent, int initialSize);

    /// Active, reset and in place.
    Ref<ContentItemLauncher> Get(Vector3 position, Quaternion rotation);
    /// A missing coin is ignored.
    void Release(const Ref<ContentItemLauncher>& item);
    Ref<ContentItemLauncher> CreateInstance();

private:
    Template _template;
    Ref<Node> _parent;
    std::deque<Ref<ContentItemLauncher>> _available;
};

} // namespace Vostrelin
