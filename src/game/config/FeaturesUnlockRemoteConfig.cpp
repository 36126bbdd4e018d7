/*
 * Decides which features are open from the player's level and flight count. `Find` picks the entry
 * of a feature, and the entry then tests its two rules, of which one is enough. The codec at the
 * end accepts a feature's name or number through `ReadFeature` but writes the name, so a number
 * comes back out as a name.
 */
#include "game/config/FeaturesUnlockRemoteConfig.h"

#include "engine/core/Strings.h"
#include "game/common/Game.h"

namespace Vostrelin {
namespace {

// An empty `number` equals no feature, so text that is not a number needs no check of its own.
std::optional<Feature> FeatureOfNumber(std::optional<int64_t> number) {
    for (const Feature feature : EnumValues<Feature>())
        if (static_cast<int64_t>(feature) == number) return feature;
    return std::nullopt;
}

Feature ReadFeature(const Json& json) {
    if (json.is_number_integer()) {
        if (const auto feature = FeatureOfNumber(json.get<int64_t>())) return *feature;
        Log::Warning("[SafeFeatureEnumConverter] Unknown feature int '{}'. Treating as Unknown.", json.dump());
    } else if (json.is_string()) {
        const auto text = json.get<std::string>();
        // The name is tried before the number: "Bundles" matches as a name, "5" as the number of
        // the same feature.
        if (const auto feature = ParseEnum<Feature>(text)) return *feature;
        if (const auto feature = FeatureOfNumber(Strings::ParseLong(text))) return *feature;
        Log::Warning("[SafeFeatureEnumConverter] Unknown feature string '{}'. Treating as Unknown.", text);
    }
    // A value that is neither an integer nor a string gets here without a warning.
    return Feature::Unknown;
}

} // namespace

void FeatureEntry::Describe(Fields& f) {
    f("feature", Feature);
    f("unlock_level", UnlockLevel);
    f("unlock_after_flights", UnlockAfterFlights);
    f("preview_from_level", PreviewFromLevel);
}

bool FeatureEntry::IsUnlocked(int levelIndex, int totalFlights) const {
    // A `PiggyBank` entry with level 0 does not open by level, since its minimum is 1, while a
    // `Bundles` entry with 0 is open from index 0. Negative levels fail the same test.
    const bool byLevel =
        levelIndex >= UnlockLevel && UnlockLevel >= FeaturesUnlockRemoteConfig::MinUnlockLevel(Feature);
    return byLevel || (UnlockAfterFlights >= 0 && totalFlights >= UnlockAfterFlights);
}

int FeaturesUnlockRemoteConfig::MinUnlockLevel(Feature feature) {
    switch (feature) {
    case Feature::Tamagochi:
    case Feature::Bundles:
    case Feature::FlightRewards:
    case Feature::DailyTasks:
    case Feature::DailyShop:
    case Feature::WeeklyLeagues:
    case Feature::CityRevisit:
    case Feature::LevelLeaderboards: return 0;
    default: return 1;
    }
}

const FeatureEntry* FeaturesUnlockRemoteConfig::Find(Feature feature) const {
    const auto found = std::ranges::find(Features, feature, &FeatureEntry::Feature);
    // Points into `Features`, so it holds only until that vector changes.
    return found == Features.end() ? nullptr : &*found;
}

bool FeaturesUnlockRemoteConfig::IsUnlocked(Feature feature, int levelIndex, int totalFlights) const {
    const FeatureEntry* entry = Find(feature);
    return entry && entry->IsUnlocked(levelIndex, totalFlights);
}

bool FeaturesUnlockRemoteConfig::LevelLeaderboardsOpen(int levelIndex, int totalFlights) const {
    return IsUnlocked(Feature::CityRevisit, levelIndex, totalFlights) &&
           IsUnlocked(Feature::LevelLeaderboards, levelIndex, totalFlights);
}

} // namespace Vostrelin

void Engine::Codec<Vostrelin::Feature>::Read(const Reader& reader, Vostrelin::Feature& feature) {
    feature = Vostrelin::ReadFeature(reader.Value());
}

void Engine::Codec<Vostrelin::Feature>::Write(Writer& writer, Vostrelin::Feature feature) {
    writer.SetString(EnumName(feature));
}
