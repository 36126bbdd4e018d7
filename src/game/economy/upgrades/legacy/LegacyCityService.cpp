/*
 * Decides once for each save whether its current city is finished with the old cards, and then
 * answers whether those cards apply right now. DecideOnce stores the city in the save's
 * legacyCity, and ActivePig compares it with the player's place at each call. Both look entries up
 * through FindEnabled, which needs the remote config to allow the city and the physics resource to
 * contain it. Config and physics are loaded at first use.
 */
#include "game/economy/upgrades/legacy/LegacyCityService.h"

#include "game/common/Collections.h"
#include "game/common/TournamentMode.h"
#include "game/config/IRemoteConfigProvider.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/config/RemoteConfigLoader.h"
#include "game/levels/MultiplayerMode.h"
#include "game/saving/SaveController.h"

namespace Vostrelin {

namespace {

LegacyCityPhysicsData LoadPhysics() {
    constexpr std::string_view Path = LegacyCityService::PhysicsResource;
    try {
        if (Content::Exists(Path))
            return FromJson<LegacyCityPhysicsData>(*Content::Document(Path), JsonForm::FieldBased, Path);
    } catch (const JsonError& error) {
        Log::Error("[LegacyCity] Cannot parse Resources/LegacyCityPhysics: {}", error.what());
    }
    Log::Error("[LegacyCity] Resources/LegacyCityPhysics is missing: nobody finishes a city the old way.");
    // Also reached after a parse error: the empty data matches no city, so the service stays
    // inactive instead of throwing.
    return {};
}

} // namespace

void LegacyCityRemoteConfig::Describe(Fields& f) {
    f("enabled", Enabled);
    f("cities", Cities);
    f("economy", Economy);
}

LegacyCityService::LegacyCityService(SaveController& save, IRemoteConfigProvider& provider,
                                     MultiplayerMode& multiplayer, Lazy<TournamentMode> tournament)
    : _save(save), _provider(provider), _multiplayer(multiplayer), _tournament(tournament) {
    // The next Config() call then asks the provider again. A reference from an earlier Config()
    // call does not survive the reset.
    RemoteConfigLoader::ConfigsFetched().Subscribe(this, [this] { _config.reset(); });
}

void LegacyCityService::Dispose() {
    RemoteConfigLoader::ConfigsFetched().Unsubscribe(this);
}

void LegacyCityService::DecideOnce() {
    RazUvorOziz& data = _save.GameData();
    // The id is recorded before the outcome is known, so a save with nothing to finish is not
    // considered again in a later city.
    if (!AddDistinct(data.appliedPigMigrations, std::string(MigrationId))) return;

    const int city = data.currentLevel;
    if (const auto* entry = data.totalFlights > 0 ? FindEnabled(city) : nullptr) {
        data.legacyCity = city;
        Log::Info("[LegacyCity] Updated mid-city: city {} ({}) is finished on the 700303.9 physics and economy.", city,
                  entry->levelConfig);
    } else {
        Log::Info("[LegacyCity] Nothing to finish the old way (flights {}, city {}, enabled {}).", data.totalFlights,
                  city, Config().Enabled);
    }
    _save.SaveGame();
}

const LegacyCityPhysicsData::Pig* LegacyCityService::ActivePig() {
    RazUvorOziz& data = _save.GameData();
    if (data.legacyCity < 0) return nullptr;
    if (data.legacyCity == data.currentLevel) {
        // A suspension keeps legacyCity, so the old way resumes once the mode ends or the config
        // offers an economy again.
        const bool suspended = _multiplayer.IsActive() || _tournament->IsActive() || !Economy();
        return suspended ? nullptr : FindEnabled(data.legacyCity);
    }
    // During a visit to an earlier city, it waits for the player's return.
    if (data.legacyCity != data.frontierLevel) {
        Log::Info("[LegacyCity] Left city {} for {}: the new physics and economy from here on.", data.legacyCity,
                  data.currentLevel);
        // From now on the check for a negative city ends each call early, so going back to the
        // city does not revive the old way.
        data.legacyCity = -1;
    }
    return nullptr;
}

const LegacyCityRemoteConfig& LegacyCityService::Config() {
    // Read again after a fetch or when the snapshot's frozen state flips; a missing value gives
    // the defaults, which are switched off.
    if (!_config || _configFrozen != RemoteConfigSnapshot::IsFrozen()) {
        _configFrozen = RemoteConfigSnapshot::IsFrozen();
        _config = _provider.TryGetRemoteConfig<LegacyCityRemoteConfig>(RemoteConfigKeys::LegacyCity)
                      .value_or(LegacyCityRemoteConfig{});
    }
    return *_config;
}

const LegacyCityPhysicsData& LegacyCityService::Physics() {
    // Loaded once and then kept, even when the load failed and gave empty data.
    if (!_physics) _physics = LoadPhysics();
    return *_physics;
}

const LegacyCityPhysicsData::Pig* LegacyCityService::FindPhysics(std::string_view levelConfig) {
    // An empty name would otherwise match an entry whose levelConfig was left empty.
    return levelConfig.empty() ? nullptr
                               : FindBy(Physics().cities, levelConfig, &LegacyCityPhysicsData::Pig::levelConfig);
}

const LegacyCityPhysicsData::Pig* LegacyCityService::FindEnabled(int city) {
    return Config().Enabled && Contains(Config().Cities, city) ? Physics().Find(city) : nullptr;
}

} // namespace Vostrelin
