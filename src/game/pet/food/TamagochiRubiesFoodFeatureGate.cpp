/*
 * Keeps the rubies food fragment registered exactly as long as its feature is unlocked, checking
 * once at the start and again at each unlock or relock.
 */
#include "game/pet/food/TamagochiRubiesFoodFeatureGate.h"

#include "game/tutorial/FeatureUnlockService.h"
#include "game/ui/fragments/FragmentService.h"

namespace Vostrelin {

Task<> TamagochiRubiesFoodFeatureGate::PostInitialize(CancellationToken) {
    _features->OnFeatureUnlocked.Subscribe(this, [this](Feature feature) {
        if (feature == Feature::TamagochiRubiesFood) Refresh();
    });
    _features->OnFeatureRelocked.Subscribe(this, [this](Feature feature) {
        if (feature == Feature::TamagochiRubiesFood) Refresh();
    });
    // The events tell only of later changes, so the present state is applied here.
    Refresh();
    return {};
}

void TamagochiRubiesFoodFeatureGate::Refresh() {
    if (_features->IsFeatureUnlocked(Feature::TamagochiRubiesFood))
        _fragments.RegisterFragment(FragmentId::TamagochiRubiesFood);
    else
        _fragments.UnregisterFragment(FragmentId::TamagochiRubiesFood);
}

} // namespace Vostrelin
