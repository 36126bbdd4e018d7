/*
 * Chooses between metric and imperial labels and remembers the choice. The label functions all ask
 * `IsImperial`, which resolves the mode and the device's locale on first use and then answers from
 * the cache in `Units`. `SetOverride` empties that cache and tells the listeners.
 */
#include "game/common/text/MeasurementUnits.h"

#include "engine/core/Format.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"

#include <cmath>

namespace Vostrelin::MeasurementUnits {
namespace {

using namespace Engine;

struct Units final : System {
    // Empty means not resolved yet, which a plain false could not tell from metric.
    std::optional<bool> isImperial;
    Event<> changed;
};

} // namespace

bool IsImperial() {
    std::optional<bool>& cached = GetSystem<Units>().isImperial;
    if (!cached) cached = ResolveImperial(Override(), Application::Locale());
    return *cached;
}

std::string DistanceShort() {
    return IsImperial() ? "ft" : "m";
}
std::string FormatDistance(double distance) {
    // The lower bound comes before the cast to unsigned: a negative distance or a NaN gives 0.
    const double whole = std::floor(std::max(0.0, distance));
    return fmt::format("{} {}", static_cast<uint64_t>(whole), DistanceShort());
}
std::string DistanceShortUpper() {
    return IsImperial() ? "FT" : "M";
}
std::string DistanceLong() {
    return IsImperial() ? "Feet" : "Meters";
}
std::string Speed() {
    return IsImperial() ? "mph" : "km/h";
}

void SetOverride(Mode mode) {
    if (mode == Mode::Auto)
        Preferences::DeleteKey(OverridePrefsKey);
    else
        Preferences::SetInt(OverridePrefsKey, static_cast<int>(mode));
    // Reset before the event, so that a listener that asks for a label gets a newly resolved one.
    GetSystem<Units>().isImperial.reset();
    Changed().Raise();
}

Event<>& Changed() {
    return GetSystem<Units>().changed;
}

bool ResolveImperial(Mode mode, std::string_view locale) {
    // "en_US" gives "en"; a locale without a separator is taken whole.
    const std::string_view language = locale.substr(0, locale.find_first_of("_-."));
    return mode == Mode::Auto ? language == "en" : mode == Mode::Imperial;
}

} // namespace Vostrelin::MeasurementUnits
