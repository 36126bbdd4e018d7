#pragma once

#include "game/backend/BackendCallResult.h"

/// Reads the JSON object in which the backend wraps every answer.
namespace Vostrelin::PlayFabEnvelope {

/// `transportError` is given when no answer came at all.
BackendCallResult Parse(int httpCode, std::string_view body, const std::optional<std::string>& transportError);
/// Turns the answer of a cloud function's call into the function's own result or error.
BackendCallResult UnwrapFunctionResult(const BackendCallResult& call);

} // namespace Vostrelin::PlayFabEnvelope
