#pragma once

#include "engine/core/Event.h"

#include <string>
#include <string_view>

/// The unit labels of distances and speeds. Only the label depends on the player's language, never the number.
namespace Vostrelin::MeasurementUnits {

enum class Mode { Auto, Metric, Imperial };

inline constexpr std::string_view OverridePrefsKey = "measurement_units_override";

bool IsImperial();
std::string DistanceShort();
std::string DistanceShortUpper();
/// "Feet" or "Meters".
std::string DistanceLong();
std::string Speed();
/// A race distance: the whole number, rounded down and at least 0, then the unit: "1269 ft".
std::string FormatDistance(double distance);

/// The mode in effect is always the automatic one: a chosen mode is stored, but not read back.
constexpr Mode Override() {
    return Mode::Auto;
}
void SetOverride(Mode mode);
/// Raised by `SetOverride`.
Engine::Event<>& Changed();

/// `locale` is the device's, such as "en_US".
bool ResolveImperial(Mode mode, std::string_view locale);

} // namespace Vostrelin::MeasurementUnits
