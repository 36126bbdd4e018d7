#pragma once

#include "engine/content/ContentHandle.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// A template whose document is on-demand content, with the load that keeps it. The caller owns the handle.
struct LoadedTemplate {
    Template prefab;
    ContentHandle handle;
};

/// Loads templates that may have to be downloaded, and makes instances that keep their load until they are destroyed:
/// each instance holds exactly one load in its `AddressableLease`.
class OnDemandPrefab {
public:
    /// Throws `std::invalid_argument` for an empty reference, the load's own error, `Cancelled` when `ct` was cancelled
    /// meanwhile, and `std::logic_error` when the document did not arrive. The handle is released whenever it throws.
    /// The token does not stop the download: it runs to its end and is released then.
    static Task<LoadedTemplate> LoadAsync(Template reference, CancellationToken ct);

    static Task<Ref<Node>> InstantiateAsync(Container& services, Template reference, Ref<Node> parent, Vector3 position,
                                            Quaternion rotation, CancellationToken ct);
    static Task<Ref<Node>> InstantiateAsync(Container& services, Template reference, Ref<Node> parent,
                                            CancellationToken ct);
    /// For callers that loaded first and spawn later.
    static Ref<Node> InstantiateLeased(Container& services, const Template& prefab, ContentHandle handle,
                                       Ref<Node> parent);
};

} // namespace Vostrelin
