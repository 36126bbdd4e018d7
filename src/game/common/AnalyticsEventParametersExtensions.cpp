/*
 * Tries the four types in turn: the pointer form of `any_cast` gives null on a mismatch instead of
 * throwing, so at most one write reaches the JSON.
 */
#include "game/common/AnalyticsEventParametersExtensions.h"

namespace Vostrelin {

void AnalyticsEventParametersExtensions::Add(Engine::Json& parameters, const std::string& paramName,
                                             const std::any& paramValue) {
    const auto addIfSet = [&](const auto* value) {
        if (value) parameters[paramName] = *value;
    };
    addIfSet(std::any_cast<std::int64_t>(&paramValue));
    addIfSet(std::any_cast<double>(&paramValue));
    addIfSet(std::any_cast<bool>(&paramValue));
    addIfSet(std::any_cast<std::string>(&paramValue));
}

} // namespace Vostrelin
