#pragma once

#include "game/common/Game.h"
#include "game/common/IService.h"

namespace Vostrelin {

class FeatureUnlockService;
class FragmentService;
class TamagochiController;

/// Shows the pet's lobby button, and lets the pet's bonuses count, while the pet is unlocked.
class TamagochiFeatureGate final : public IService {
public:
    TamagochiFeatureGate(Lazy<FeatureUnlockService> features, FragmentService& fragments, TamagochiController& pet)
        : _features(features), _fragments(fragments), _pet(pet) {}

    Task<> PostInitialize(CancellationToken ct) override;

private:
    void Refresh();

    Lazy<FeatureUnlockService> _features;
    FragmentService& _fragments;
    TamagochiController& _pet;
};

} // namespace Vostrelin
