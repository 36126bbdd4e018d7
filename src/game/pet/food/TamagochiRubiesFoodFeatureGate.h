#pragma once

#include "game/common/Game.h"
#include "game/common/IService.h"

namespace Vostrelin {

class FeatureUnlockService;
class FragmentService;

/// Offers food for rubies in the pet food popup while that way to food is unlocked.
class TamagochiRubiesFoodFeatureGate final : public IService {
public:
    TamagochiRubiesFoodFeatureGate(Lazy<FeatureUnlockService> features, FragmentService& fragments)
        : _features(features), _fragments(fragments) {}

    Task<> PostInitialize(CancellationToken ct) override;

private:
    void Refresh();

    Lazy<FeatureUnlockService> _features;
    FragmentService& _fragments;
};

} // namespace Vostrelin
