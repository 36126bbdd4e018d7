/*
 * Ties two fragments and the pet's unlocked flag to one feature. An unlock or a relock of it leads
 * to Refresh, which reads the state from the service and not from the event.
 */
#include "game/pet/TamagochiFeatureGate.h"

#include "game/pet/TamagochiController.h"
#include "game/tutorial/FeatureUnlockService.h"
#include "game/ui/fragments/FragmentService.h"

namespace Vostrelin {

Task<> TamagochiFeatureGate::PostInitialize(CancellationToken) {
    _features->OnFeatureUnlocked.Subscribe(this, [this](Feature feature) {
        if (feature == Feature::Tamagochi) Refresh();
    });
    _features->OnFeatureRelocked.Subscribe(this, [this](Feature feature) {
        if (feature == Feature::Tamagochi) Refresh();
    });
    // The events tell of changes; this call applies the state already in force at start.
    Refresh();
    return {};
}

void TamagochiFeatureGate::Refresh() {
    const bool unlocked = _features->IsFeatureUnlocked(Feature::Tamagochi);
    for (const FragmentId fragment : {FragmentId::Tamagochi, FragmentId::TamagochiNextPig}) {
        if (unlocked)
            _fragments.RegisterFragment(fragment);
        else
            _fragments.UnregisterFragment(fragment);
    }
    _pet.SetFeatureUnlocked(unlocked);
}

} // namespace Vostrelin
