/*
 * Works out which features are open from the remote configuration, the level index and the flight
 * count. `Revalidate` rebuilds the list, raises events for the differences from the saved one,
 * stores the new list and then raises `OnRevalidated`. It runs once in `PostInitialize` and again
 * on each level change and completed flight.
 */
#include "game/tutorial/FeatureUnlockService.h"

#include "engine/core/Strings.h"
#include "game/common/Collections.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/levels/LevelController.h"

namespace Vostrelin {
namespace {
bool Has(const std::vector<Feature>& features, Feature feature) {
    return Contains(features, feature);
}

std::string Names(const std::vector<Feature>& features) {
    std::vector<std::string> names;
    std::ranges::transform(features, std::back_inserter(names), EnumName<Feature>);
    return Strings::Join(names, ", ");
}

} // namespace

FeatureUnlockService::FeatureUnlockService(LevelController& levels, IRemoteConfigProvider& remoteConfig)
    : RemoteConfigService("Features", RemoteConfigKeys::FeatureUnlock, remoteConfig), _levels(levels) {}

Task<> FeatureUnlockService::PostInitialize(CancellationToken) {
    Revalidate();
    _levels.OnLevelChanged.Subscribe(this, [this] { Revalidate(); });
    _levels.OnFlightCompleted.Subscribe(this, &FeatureUnlockService::Revalidate);
    return {};
}

bool FeatureUnlockService::IsFeatureUnlocked(Feature feature) const {
    return Has(_unlocked, feature);
}

int FeatureUnlockService::LevelIndex() const {
    return _levels.ProgressLevelIndex();
}

int FeatureUnlockService::TotalFlights() const {
    return _levels.TotalFlights();
}

// Changes only the list in memory and does not save. The next rebuild starts from the
// configuration, so the feature stays open only if its entry is satisfied by then.
void FeatureUnlockService::ForceUnlock(Feature feature) {
    if (IsFeatureUnlocked(feature)) return;
    _unlocked.push_back(feature);
    OnFeatureUnlocked.Raise(feature);
}

void FeatureUnlockService::Revalidate() {
    GatherUnlocked();
    // Must come before the saved list is overwritten, because that list is the "before" of the
    // comparison. Listeners that ask `IsFeatureUnlocked` already get the rebuilt state.
    AnnounceChanges();
    Data().unlockedFeatures = _unlocked;
    Save();
    Log::Info("[FeatureUnlockService] Revalidated at level {}. Unlocked features: {}", LevelIndex(), Names(_unlocked));
    OnRevalidated.Raise();
}

void FeatureUnlockService::GatherUnlocked() {
    _unlocked.clear();
    for (const FeatureEntry& entry : Configuration().Features) {
        // Tickets are not opened from here, whatever their entry says. When a feature is listed
        // twice, one satisfied entry is enough, and the check against `_unlocked` keeps it from
        // being added again.
        if (entry.Feature == Feature::Unknown)
            Log::Warning("[FeatureUnlockService] Skipping unknown feature entry from remote config.");
        else if (entry.Feature != Feature::Tickets && !IsFeatureUnlocked(entry.Feature) &&
                 entry.IsUnlocked(LevelIndex(), TotalFlights()))
            _unlocked.push_back(entry.Feature);
    }
}

void FeatureUnlockService::AnnounceChanges() {
    // Copies, as a listener may force a feature open.
    const std::vector<Feature> before = Data().unlockedFeatures;
    const std::vector<Feature> now = _unlocked;
    // With A and B saved and B and C open now, A is raised as relocked, then C as unlocked, and B
    // raises nothing.
    for (const Feature feature : before)
        if (feature != Feature::Unknown && !Has(now, feature)) OnFeatureRelocked.Raise(feature);
    for (const Feature feature : now)
        if (!Has(before, feature)) OnFeatureUnlocked.Raise(feature);
}

// The -1 for an unlisted feature is negative, which `FeaturePreview::Resolve` takes as no preview.
int FeatureUnlockService::GetPreviewFromLevel(Feature feature) const {
    const FeatureEntry* entry = Configuration().Find(feature);
    return entry ? entry->PreviewFromLevel : -1;
}

int FeatureUnlockService::GetUnlockLevel(Feature feature) const {
    const FeatureEntry* entry = Configuration().Find(feature);
    return entry ? entry->UnlockLevel : -1;
}

} // namespace Vostrelin
