#pragma once

#include "game/common/IService.h"
#include "game/device/light/LightOverride.h"

namespace Vostrelin {

/// Restages the main scene's light for a level, a room or a popup. Sets nest: undo them in reverse order.
class LightService final : public IService {
public:
    Task<> Initialize(CancellationToken) override;

    /// The first enabled sun, or else the first light of the scene.
    static Ref<Light> FindSceneLight();

    void ApplyOverrides(const LightOverridesSet& overrides);
    /// Without a holder nothing is recorded, so there is nothing to revert either.
    void ApplyOverrides(const Asset<LightOverridesHolder>& holder);
    /// Undoes the latest set, whoever applied it.
    void RevertLastOverrides();

private:
    struct Change {
        std::shared_ptr<const LightOverride> kind;
        LightOverride::Value before;
    };

    Ref<Light> _light;
    std::vector<std::vector<Change>> _appliedSets;
};

} // namespace Vostrelin
