/*
 * Lays remote values over presets by name. While the config is active, Apply looks up the patch of
 * each pick, writes its numbers field by field and, for flight presets, then enforces a minimum
 * drag; picks without a patch pass through unchanged. A bad entry costs only itself: it is skipped
 * and noted in a list that both overloads of Apply share and that grows from call to call.
 */
#include "game/flight/presets/FlightPresetOverrides.h"

#include "game/common/Collections.h"
#include "game/flight/presets/FlightPresetEvaluator.h"

namespace Vostrelin {

using namespace Engine;

namespace {

// Needs only a name member, so it serves both kinds of preset.
template <class Preset>
std::vector<std::string> NamesMissingFrom(std::span<const Preset> known, const auto& patches) {
    std::vector<std::string> missing;
    for (const auto& [name, patch] : patches)
        if (!FindBy(known, name, &Preset::name)) missing.push_back(name);
    return missing;
}

} // namespace

void FlightPresetPatch::Describe(Fields& f) {
    f("physics", Physics);
    f("end", End);
}

void FlightPresetsRemoteConfig::Describe(Fields& f) {
    f("enabled", Enabled);
    f("apply_in_multiplayer", ApplyInMultiplayer);
    f("crash_breakup", CrashBreakup);
    f("presets", Presets);
    f("slingshot_presets", SlingshotPresets);
    f("milestone_jump", MilestoneJump);
    f("physics_by_cities", PhysicsByCities);
    f("physics_by_cities_speed_cap", PhysicsByCitiesSpeedCap);
    f("physics_by_cities_max_fall_speed", PhysicsByCitiesMaxFallSpeed);
}

// A default config is disabled, so Apply on this object returns the picks as they came.
const FlightPresetOverrides FlightPresetOverrides::None;

// The switch alone is not enough: a preset patch, a jump or a city must be present too. The speed
// cap and the fall speed do not count by themselves.
bool FlightPresetOverrides::IsActive() const {
    return _config.Enabled && (!_config.Presets.empty() || !_config.SlingshotPresets.empty() || _config.MilestoneJump ||
                               !_config.PhysicsByCities.empty());
}

std::span<const std::string> FlightPresetOverrides::CityPhysics() const {
    // The empty list also makes HasCityPhysics false for every name.
    if (!IsActive()) return {};
    return _config.PhysicsByCities;
}

bool FlightPresetOverrides::HasCityPhysics(std::string_view levelConfig) const {
    // An empty name does not match, even if the list holds one.
    return !levelConfig.empty() && Contains(CityPhysics(), levelConfig);
}

float FlightPresetOverrides::MilestoneJump(float builtIn) const {
    if (!IsActive() || !_config.MilestoneJump) return builtIn;
    // A remote 1.5 becomes 0.9, so the levels before a milestone still cover a tenth of the way to
    // the next preset.
    return std::clamp(*_config.MilestoneJump, 0.0f, FlightPresetEvaluator::MaxMilestoneJump);
}

std::vector<FlightPreset> FlightPresetOverrides::Apply(std::vector<FlightPreset> picks) const {
    if (!IsActive()) return picks;
    for (FlightPreset& pick : picks) {
        const FlightPresetPatch* patch = _config.Presets.Find(pick.name);
        if (!patch) continue;
        PatchFloats(pick.name + ".physics", pick.physics, patch->Physics);
        PatchFloats(pick.name + ".end", pick.end, patch->End);
        // Runs after the patch, and also when the patch left the drag alone, since the preset's
        // own value has to meet the minimum as well.
        KeepDrag(pick.name + ".physics", pick.physics);
        KeepDrag(pick.name + ".end", pick.end);
    }
    return picks;
}

std::vector<SlingshotPreset> FlightPresetOverrides::Apply(std::vector<SlingshotPreset> picks) const {
    if (!IsActive()) return picks;
    for (SlingshotPreset& pick : picks)
        if (const Json* patch = _config.SlingshotPresets.Find(pick.name)) PatchFloats(pick.name, pick.bonus, *patch);
    return picks;
}

std::vector<std::string> FlightPresetOverrides::UnknownPresetNames(std::span<const FlightPreset> known) const {
    if (!IsActive()) return {};
    return NamesMissingFrom(known, _config.Presets);
}

std::vector<std::string>
FlightPresetOverrides::UnknownSlingshotPresetNames(std::span<const SlingshotPreset> known) const {
    if (!IsActive()) return {};
    return NamesMissingFrom(known, _config.SlingshotPresets);
}

// Reads the config directly, so names are listed even while the overrides are inactive. A name
// present in both maps appears twice.
std::vector<std::string> FlightPresetOverrides::PatchedNames() const {
    std::vector<std::string> names;
    for (const auto& [name, patch] : _config.Presets)
        names.push_back(name);
    for (const auto& [name, patch] : _config.SlingshotPresets)
        names.push_back(name);
    return names;
}

// Merges in place: fields that the patch does not name keep their values, and one bad entry does
// not stop the rest.
template <class Record>
void FlightPresetOverrides::PatchFloats(const std::string& path, Record& record, const Json& values) const {
    // Anything but an object, such as null, is passed over without an issue.
    if (!values.is_object()) return;
    const auto floats = Record::Floats();
    for (const auto& [name, value] : values.items()) {
        const auto* field = FindBy(floats, name, &NamedFloat<Record>::name);
        if (!field)
            AddIssue(fmt::format("{}: unknown field '{}', skipped.", path, name));
        else if (!value.is_number())
            AddIssue(fmt::format("{}.{}: '{}' is not a number, skipped.", path, name,
                                 value.is_string() ? value.template get<std::string>() : DumpJson(value)));
        else
            record.*field->member = value.template get<float>();
    }
}

// A drag of 0 is raised to 0.001, while exactly 0.001 passes without an issue.
void FlightPresetOverrides::KeepDrag(const std::string& path, FlightPhysics& physics) const {
    if (physics.dragMinK >= MinDragMinK) return;
    AddIssue(fmt::format("{}.dragMinK {} raised to {}: no speed cap, zero drag lets dives speed up without limit.",
                         path, physics.dragMinK, MinDragMinK));
    physics.dragMinK = MinDragMinK;
}

// Applying the same patches again repeats the same messages, and each is stored once.
void FlightPresetOverrides::AddIssue(const std::string& issue) const {
    AddDistinct(_issues, issue);
}

} // namespace Vostrelin
