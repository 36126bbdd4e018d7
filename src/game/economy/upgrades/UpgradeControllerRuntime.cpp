// From card levels to the numbers that the pig flies on.
#include "engine/core/Strings.h"
#include "game/common/Collections.h"
#include "game/common/TutorialProgress.h"
#include "game/config/IRemoteConfigProvider.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/economy/EconomyService.h"
#include "game/economy/upgrades/PetBonus.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/economy/upgrades/legacy/LegacyCityService.h"
#include "game/flight/body/CrashBreakup.h"
#include "game/flight/presets/FlightPresetEvaluator.h"
#include "game/flight/presets/FlightPresetsDatabase.h"
#include "game/levels/LevelConfig.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/levels/MultiplayerMode.h"
#include "game/swag/PropsService.h"
#include "game/swag/SwagBoxService.h"

namespace Vostrelin {

namespace {

constexpr char StallTutorial[] = "stall_recovery_tutor";

// Lets the legacy physics ask for levels by category; a category the pig has no track for counts
// as level 0. The returned function keeps a reference to `pig`, so it must not outlive it, while
// `levelOf` is copied.
LegacyCityPhysics::LevelOf ByCategory(const PigFlightConfig& pig, const UpgradeController::LevelOf& levelOf) {
    return [&pig, levelOf](UpgradeCategory category) {
        const UpgradeTrackConfig* track = pig.FindTrack(category);
        return track ? levelOf(*track) : 0;
    };
}

/// The look follows the pig's own tracks, whichever cards gave the physics.
void SetVisualLevels(PigFlightRuntimeConfig& config, const PigFlightConfig& pig,
                     const UpgradeController::LevelOf& levelOf) {
    // ApplyVisualLevels adds to these fields, so they start from zero; otherwise levels already
    // set by the builder would be counted on top.
    config.wingVisualLevel = config.helmetVisualLevel = config.shoeVisualLevel = config.propellerVisualLevel = 0;
    for (const auto& track : pig.tracks)
        track->ApplyVisualLevels(config, levelOf(*track));
}

// Decides the propeller from the given cards and levels, apart from the rest of the build, so that
// ApplyAllUpgradesToRuntime can run it after the bonuses.
void ApplyPropellerRule(PigFlightRuntimeConfig& config, const LegacyCityPhysics::Pig& cards,
                        const LegacyCityPhysics::LevelOf& levelOf) {
    LegacyCityPhysics::ApplyPropeller(config,
                                      LegacyCityPhysics::HasEffect(cards, UpgradeEffectType::Propeller, levelOf));
}

// Builds the log text for an active override. The milestone jump and the city cards are mentioned
// only when the config sets them, and the fall speed shows the built-in maximum when the config
// gives none.
std::string DescribeOverrides(const FlightPresetOverrides& overrides, const FlightPresetsRemoteConfig& config) {
    std::string text = Strings::Join(overrides.PatchedNames(), ", ");
    if (config.MilestoneJump) text += fmt::format(", milestone_jump {}", overrides.MilestoneJump(0));
    if (!config.PhysicsByCities.empty()) {
        const float maxFall = overrides.CityMaxFallSpeed().value_or(LegacyCityPhysics::MaxFallSpeed);
        text += fmt::format(", 700303.9 cards in {} (speed cap {})", Strings::Join(config.PhysicsByCities, ", "),
                            overrides.CitySpeedCap() ? fmt::format("on, fall ≤ {}", maxFall) : "off");
    }
    if (overrides.AppliesInMultiplayer()) text += " (also in multiplayer)";
    return text;
}

} // namespace

// Rebuilds the pig's flight numbers from its current levels and announces them. The first source
// that yields a config wins: the active legacy pig, then the city's cards, then the flight
// presets, then default physics. Without a current pig nothing changes and no event is raised.
void UpgradeController::ApplyAllUpgradesToRuntime() {
    if (!_currentPigConfig) return;
    const PigFlightConfig& pig = *_currentPigConfig;
    const LevelOf levelOf = [this](const Track& track) { return GetPigLevel(track); };

    std::optional<PigFlightRuntimeConfig> built;
    const LegacyPig* legacyCards = _legacyCity.ActivePig();
    if (legacyCards)
        built = LegacyCityPhysics::BuildRuntime(*legacyCards, ByCategory(pig, levelOf));
    else if ((legacyCards = CityPhysicsPig()))
        built = BuildCityRuntime(*legacyCards, pig, levelOf);
    // Also reached when a legacy or city build gave nothing, so such a pig still gets its presets.
    if (!built) built = BuildPresetRuntime(pig, levelOf);

    const auto config = std::make_shared<PigFlightRuntimeConfig>(built.value_or(BuildDefaultRuntime()));
    // The stored pointer and `config` share one object, so the bonuses and the launch arc below
    // still reach it. The event waits until the end, so that listeners get the finished numbers.
    _currentPigRuntime = config;
    _economy.UpdateIncomeMultiplier(GetIncomeLevel());

    // Racers meet on equal terms.
    const bool racing = _multiplayer->IsActive();
    if (!racing) ApplyBonuses(*config);
    // Runs after the bonuses, so the propeller rule works on numbers that already include them. It
    // applies in races too, as it comes from the cards and not from a bonus.
    if (legacyCards) ApplyPropellerRule(*config, *legacyCards, ByCategory(pig, levelOf));
    if (!racing) ApplyLaunchArc(*config);
    OnPigRuntimeConfigUpdated.Raise(_currentPigRuntime);
}

// Works out what the cards alone give at the levels that `levelOf` reports, which need not be the
// current ones. It leaves out bonuses and the launch arc, does not look at the active legacy pig,
// and neither stores the result nor raises an event.
PigFlightRuntimeConfig UpgradeController::CardsRuntime(const PigFlightConfig& pig, const LevelOf& levelOf) {
    const LegacyPig* cityCards = CityPhysicsPig();
    // An empty result covers both cases, no city cards or a failed city build, and leads to the
    // presets below.
    if (auto config = cityCards ? BuildCityRuntime(*cityCards, pig, levelOf) : std::nullopt) {
        ApplyPropellerRule(*config, *cityCards, ByCategory(pig, levelOf));
        return *config;
    }
    return BuildPresetRuntime(pig, levelOf).value_or(BuildDefaultRuntime());
}

// Builds the config from the presets of the Pig and Slingshot tracks. An empty result means that
// the Pig track gave no usable preset, and both callers then fall back to default physics.
std::optional<PigFlightRuntimeConfig> UpgradeController::BuildPresetRuntime(const PigFlightConfig& pig,
                                                                            const LevelOf& levelOf) {
    if (pig.HasNoFlightPresets()) {
        Log::Error("[FlightPresets] {}: the Pig track has no flight presets — flying on default physics.", pig.pigName);
        return std::nullopt;
    }
    // The pointer is used without a test, so this line depends on HasNoFlightPresets having turned
    // away a pig without a Pig track.
    const Track& pigTrack = *pig.FindTrack(UpgradeCategory::Pig);
    const Track* slingshot = pig.FindTrack(UpgradeCategory::Slingshot);
    // Unlike missing Pig presets, this does not stop the build: the pig still flies on its own
    // presets.
    if (!slingshot || !slingshot->UsesSlingshotPresets())
        Log::Error(
            "[FlightPresets] {}: the Slingshot track has no slingshot presets — the slingshot card adds nothing.",
            pig.pigName);

    const FlightPresetOverrides& overrides = ActivePresetOverrides();
    // Overrides patch the milestone presets before the evaluator picks among them. Without a
    // slingshot track it gets an empty list and level 0.
    const auto slingshotPicks =
        slingshot ? overrides.Apply(slingshot->slingshotByMilestone) : std::vector<SlingshotPreset>{};
    auto config = FlightPresetEvaluator::BuildRuntime(overrides.Apply(pigTrack.physicsByMilestone), levelOf(pigTrack),
                                                      slingshotPicks, slingshot ? levelOf(*slingshot) : 0,
                                                      overrides.MilestoneJump(_presets.milestoneJump));
    if (!config) {
        Log::Error("[FlightPresets] {}: physicsByMilestone has no preset at or below Pig level {} — flying on default "
                   "physics.",
                   pig.pigName, levelOf(pigTrack));
        return std::nullopt;
    }
    // The evaluator works from two tracks only, while the looks come from all of the pig's tracks.
    SetVisualLevels(*config, pig, levelOf);
    return config;
}

PigFlightRuntimeConfig UpgradeController::BuildDefaultRuntime() {
    return PigFlightRuntimeConfig::FromPhysics({});
}

// Gives the current city's cards, or null when the active overrides do not name this city or it
// has no such cards. In multiplayer the answer follows ActivePresetOverrides, so an override not
// meant for races cannot bring city cards into one.
const LegacyCityPhysicsData::Pig* UpgradeController::CityPhysicsPig() {
    const std::string city = CurrentCityName();
    return ActivePresetOverrides().HasCityPhysics(city) ? _legacyCity.FindPhysics(city) : nullptr;
}

std::optional<PigFlightRuntimeConfig>
UpgradeController::BuildCityRuntime(const LegacyPig& cityPig, const PigFlightConfig& pig, const LevelOf& levelOf) {
    const FlightPresetOverrides& overrides = ActivePresetOverrides();
    auto config = LegacyCityPhysics::BuildCityRuntime(cityPig, ByCategory(pig, levelOf), overrides.CitySpeedCap(),
                                                      overrides.CityMaxFallSpeed());
    if (config) SetVisualLevels(*config, pig, levelOf);
    return config;
}

// Each source is optional and changes the config in place, so a later one works on what the
// earlier ones left.
void UpgradeController::ApplyBonuses(PigFlightRuntimeConfig& config) const {
    if (_pet) _pet->ApplyToRuntimeConfig(config);
    if (_swag) _swag->ApplyToRuntimeConfig(config);
    if (_props) _props->ApplyToRuntimeConfig(config);
}

// Writes the arc only in cities that the remote config lists; elsewhere the fields keep what the
// builder set.
void UpgradeController::ApplyLaunchArc(PigFlightRuntimeConfig& config) const {
    const auto arc = _remoteConfig.TryGetRemoteConfig<LaunchArcRemoteConfig>(RemoteConfigKeys::LaunchArc);
    if (!arc || !Contains(arc->Cities, CurrentCityName())) return;
    config.launchArcK = arc->K;
    config.launchArcDelaySec = arc->DelaySec;
    config.launchArcRampSec = arc->RampSec;
    config.launchArcTargetDeg = arc->TargetDeg;
    config.launchArcEaseDeg = arc->EaseDeg;
}

// True only in the first city, while the player is not revisiting a passed one and the stall
// tutorial is enabled but not yet completed. If the tutorial or level service is missing, there is
// nothing to wait for.
bool UpgradeController::LaunchArcWaitsForStallTutorial() const {
    return _tutorial && _levels && _levels->EconomyLevelIndex() == 0 && !_levels->IsVisitingPassedCity() &&
           _tutorial->IsEnabled(StallTutorial) && !_tutorial->IsCompleted(StallTutorial);
}

// Empty when the config is missing or disabled; otherwise the settings are chosen by city and by
// the kind of physics.
std::optional<LaunchTrimRemoteConfig::Settings> UpgradeController::GetLaunchTrim(bool legacyPhysics) const {
    const auto trim = _remoteConfig.TryGetRemoteConfig<LaunchTrimRemoteConfig>(RemoteConfigKeys::LaunchTrim);
    if (!trim || !trim->Enabled) return std::nullopt;
    return trim->For(CurrentCityName(), legacyPhysics);
}

// An empty name stands for no level, and callers look it up like any other name.
std::string UpgradeController::CurrentCityName() const {
    const Ref<LevelHolder> level = _levels ? _levels->CurrentLevel() : Ref<LevelHolder>();
    return level ? level->Config().Name() : "";
}

// Reads the overrides anew on each call until the remote config snapshot is frozen, then keeps the
// last result for good, unless ReloadFlightPresetOverrides asks for another. The reference points
// to a member that a later call may overwrite, so don't hold on to it across calls.
const FlightPresetOverrides& UpgradeController::PresetOverrides() {
    if (!_presetOverridesFinal) {
        _presetOverrides = LoadPresetOverrides();
        _presetOverridesFinal = RemoteConfigSnapshot::IsFrozen();
        // The crash breakup setting lives outside this class, so it is passed on with each load to
        // stay in step with the overrides.
        CrashBreakup::Set(_presetOverrides.CrashBreakup());
    }
    return _presetOverrides;
}

// The overrides to fly by right now: in multiplayer they count only if they say so, otherwise the
// empty set stands in. Code that builds physics should ask here and not PresetOverrides.
const FlightPresetOverrides& UpgradeController::ActivePresetOverrides() {
    const FlightPresetOverrides& overrides = PresetOverrides();
    return _multiplayer->IsActive() && !overrides.AppliesInMultiplayer() ? FlightPresetOverrides::None : overrides;
}

// Clearing the flag makes the next use read the config again, even after the freeze. Usually that
// is the rebuild below; without a current pig the rebuild returns at once, and the read waits for
// a later call.
void UpgradeController::ReloadFlightPresetOverrides() {
    _presetOverridesFinal = false;
    ApplyAllUpgradesToRuntime();
}

// Mistakes are reported only for an override that is active. As loading repeats until the freeze,
// so may these log lines.
FlightPresetOverrides UpgradeController::LoadPresetOverrides() const {
    const std::string_view key = TestRemoteConfigKey::FlightPresets.ActiveKey();
    const auto config = _remoteConfig.TryGetRemoteConfig<FlightPresetsRemoteConfig>(key);
    if (!config) return FlightPresetOverrides::None;

    FlightPresetOverrides overrides(*config);
    if (overrides.IsActive()) {
        ReportOverrideMistakes(overrides);
        Log::Warning("[FlightPresets] Remote override '{}' is ON for:{}", key, DescribeOverrides(overrides, *config));
    }
    return overrides;
}

void UpgradeController::ReportOverrideMistakes(const FlightPresetOverrides& overrides) const {
    // Patching everything once brings all issues to light, not only those of the current pig.
    for (const std::string& name : overrides.UnknownPresetNames(overrides.Apply(_presets.presets)))
        Log::Error("[FlightPresets] Remote override: no preset named '{}' in the database, nothing patched.", name);
    for (const std::string& name : overrides.UnknownSlingshotPresetNames(overrides.Apply(_presets.slingshotPresets)))
        Log::Error("[FlightPresets] Remote override: no slingshot preset named '{}' in the database, nothing patched.",
                   name);
    // FindPhysics is the same lookup that CityPhysicsPig makes, so a city reported here gets null
    // there and moves on to the presets.
    for (const std::string& city : overrides.CityPhysics())
        if (!_legacyCity.FindPhysics(city))
            Log::Error("[FlightPresets] Remote override: physics_by_cities has '{}', but there are no 700303.9 cards "
                       "for that level config — it flies its presets.",
                       city);
    // Read last, after the patching above has had its chance to add issues.
    for (const std::string& issue : overrides.Issues())
        Log::Error("[FlightPresets] Remote override: {}", issue);
}

} // namespace Vostrelin
