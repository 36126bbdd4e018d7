#pragma once

#include "game/flight/presets/FlightPreset.h"

namespace Vostrelin {

/// Each member is an object of `FlightPhysics` field names and numbers.
struct FlightPresetPatch {
    Engine::Json Physics;
    Engine::Json End;

    void Describe(Engine::Fields& f);
};

struct FlightPresetsRemoteConfig {
    bool Enabled = false;
    bool ApplyInMultiplayer = false;
    bool CrashBreakup = false;
    Engine::OrderedMap<std::string, FlightPresetPatch> Presets;
    Engine::OrderedMap<std::string, Engine::Json> SlingshotPresets;
    std::optional<float> MilestoneJump;
    std::vector<std::string> PhysicsByCities; ///< level configs that fly their legacy cards
    std::optional<bool> PhysicsByCitiesSpeedCap;
    std::optional<float> PhysicsByCitiesMaxFallSpeed;

    void Describe(Engine::Fields& f);
};

/// Remote patches of presets, by name. Mistakes in them are skipped and collected as issues.
class FlightPresetOverrides {
public:
    static constexpr float MinDragMinK = 0.001f;
    static const FlightPresetOverrides None;

    explicit FlightPresetOverrides(FlightPresetsRemoteConfig config = {}) : _config(std::move(config)) {}

    bool IsActive() const;
    bool AppliesInMultiplayer() const { return _config.ApplyInMultiplayer; }
    bool CrashBreakup() const { return _config.CrashBreakup; }
    std::span<const std::string> CityPhysics() const;
    bool HasCityPhysics(std::string_view levelConfig) const;
    bool CitySpeedCap() const { return _config.PhysicsByCitiesSpeedCap.value_or(true); }
    std::optional<float> CityMaxFallSpeed() const { return _config.PhysicsByCitiesMaxFallSpeed; }
    float MilestoneJump(float builtIn) const;

    /// Patched copies of the picks.
    std::vector<FlightPreset> Apply(std::vector<FlightPreset> picks) const;
    std::vector<SlingshotPreset> Apply(std::vector<SlingshotPreset> picks) const;

    std::vector<std::string> UnknownPresetNames(std::span<const FlightPreset> known) const;
    std::vector<std::string> UnknownSlingshotPresetNames(std::span<const SlingshotPreset> known) const;
    std::vector<std::string> PatchedNames() const;
    /// What `Apply` has found wrong so far, each told once.
    const std::vector<std::string>& Issues() const { return _issues; }

private:
    template <class Record>
    void PatchFloats(const std::string& path, Record& record, const Engine::Json& values) const;
    void KeepDrag(const std::string& path, FlightPhysics& physics) const;
    void AddIssue(const std::string& issue) const;

    FlightPresetsRemoteConfig _config;
    mutable std::vector<std::string> _issues;
};

} // namespace Vostrelin
