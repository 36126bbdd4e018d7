#pragma once

#include "engine/content/ContentHandle.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Holds the load of on-demand content that its node was made from, and releases it when the node goes.
class AddressableLease final : public Component {
public:
    /// Replaces an earlier handle, whose share of its load then goes as any copy's does.
    void Hold(ContentHandle handle) { _handle = std::move(handle); }
    bool Holds() const { return _handle.IsValid(); }

private:
    void OnDestroy() override;

    ContentHandle _handle;
};

} // namespace Vostrelin
