/*
 * Writes whole numbers with dots between the thousands, swapped in for the commas of the engine's
 * format.
 */
#pragma once

#include "engine/core/NumberFormat.h"
#include "engine/core/Strings.h"

namespace Vostrelin::StringFormatHelper {

/// "1.234.567"
std::string FormatBalance(std::integral auto balance) {
    return Engine::Strings::Replace(Engine::FormatNumber(balance, "N0"), ",", ".");
}

} // namespace Vostrelin::StringFormatHelper
