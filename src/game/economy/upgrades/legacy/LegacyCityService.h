#pragma once

#include "game/common/Game.h"
#include "game/economy/EconomyRemoteConfig.h"
#include "game/economy/LegacyEconomy.h"
#include "game/economy/upgrades/legacy/LegacyCityPhysics.h"

namespace Vostrelin {

class IRemoteConfigProvider;
class MultiplayerMode;
class SaveController;
class TournamentMode;

struct LegacyCityRemoteConfig {
    bool Enabled = false;
    std::vector<int> Cities; ///< may be finished the old way
    std::optional<EconomyRemoteConfig> Economy;

    void Describe(Fields& f);
};

/// Lets a player who was in mid-city when physics and economy were replaced finish that one city the old way.
class LegacyCityService final : public LegacyEconomy, public IDisposable {
public:
    static constexpr std::string_view MigrationId = "legacy_city_700303.9";
    static constexpr std::string_view PhysicsResource = "config/LegacyCityPhysics";

    LegacyCityService(SaveController& save, IRemoteConfigProvider& provider, MultiplayerMode& multiplayer,
                      Lazy<TournamentMode> tournament);

    /// Called at every start, after the migrations; decides only once for each save.
    void DecideOnce();
    /// The cards of the city being finished, or null. Asking from another city ends the legacy city for good.
    const LegacyCityPhysicsData::Pig* ActivePig();
    bool IsActive() override { return ActivePig() != nullptr; }
    /// Lets go of the configuration's fetch event, which outlives the service.
    void Dispose() override;

    const LegacyCityRemoteConfig& Config();
    const std::optional<EconomyRemoteConfig>& Economy() override { return Config().Economy; }
    const LegacyCityPhysicsData& Physics();
    const LegacyCityPhysicsData::Pig* FindPhysics(std::string_view levelConfig);

private:
    const LegacyCityPhysicsData::Pig* FindEnabled(int city);

    SaveController& _save;
    IRemoteConfigProvider& _provider;
    MultiplayerMode& _multiplayer;
    Lazy<TournamentMode> _tournament;
    std::optional<LegacyCityRemoteConfig> _config;
    bool _configFrozen = false;
    std::optional<LegacyCityPhysicsData> _physics;
};

} // namespace Vostrelin
