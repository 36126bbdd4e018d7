#pragma once

#include "engine/json/Fields.h"

namespace Vostrelin {

/// The features that open with progress. Remote documents may give these numbers.
enum class Feature {
    Unknown = -1,
    PiggyBank,
    Tickets,
    Tamagochi,
    BuffChest,
    TamagochiRubiesFood,
    Bundles,
    FlightRewards,
    DailyTasks,
    Leagues,
    DailyShop,
    WeeklyLeagues,
    CityRevisit,
    LevelLeaderboards,
};

/// When one feature opens. Levels are indices of the frontier; a negative number switches its rule off.
struct FeatureEntry {
    Vostrelin::Feature Feature = Vostrelin::Feature::PiggyBank;
    int UnlockLevel = 0;
    int UnlockAfterFlights = -1;
    int PreviewFromLevel = -1;

    bool IsUnlocked(int levelIndex, int totalFlights) const;
    void Describe(Engine::Fields& f);
};

/// The remote document "feature_unlock". What it does not list is locked.
struct FeaturesUnlockRemoteConfig {
    std::vector<FeatureEntry> Features;

    /// An entry whose level lies below this never opens its feature by level.
    static int MinUnlockLevel(Feature feature);

    /// The feature's first entry, or null.
    const FeatureEntry* Find(Feature feature) const;
    bool IsUnlocked(Feature feature, int levelIndex, int totalFlights) const;
    /// The per-city boards open only where the player may also fly back to passed cities.
    bool LevelLeaderboardsOpen(int levelIndex, int totalFlights) const;

    void Describe(Engine::Fields& f) { f("features", Features); }
};

} // namespace Vostrelin

/// Reads what this version does not know as `Unknown`, so that one new feature does not spoil a whole document.
template <>
struct Engine::Codec<Vostrelin::Feature> {
    static void Read(const Reader& reader, Vostrelin::Feature& feature);
    static void Write(Writer& writer, Vostrelin::Feature feature);
};
