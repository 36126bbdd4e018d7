#pragma once

#include "engine/json/Json.h"

#include <any>
#include <string>

namespace Vostrelin::AnalyticsEventParametersExtensions {

/// Adds a value that is exactly an `int64_t`, `double`, `bool` or `std::string`; anything else is left out.
void Add(Engine::Json& parameters, const std::string& paramName, const std::any& paramValue);

} // namespace Vostrelin::AnalyticsEventParametersExtensions
