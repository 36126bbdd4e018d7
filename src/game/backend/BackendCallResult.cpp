/*
 * Turns a configured transport name into the enum, so a misspelt or empty text selects CloudScript
 * instead of failing.
 */
#include "game/backend/BackendCallResult.h"

#include "engine/core/Strings.h"

namespace Vostrelin {

BackendTransport BackendTransportParser::Parse(std::string_view text) {
    return Strings::EqualsIgnoreCase(Strings::Trim(text), "function") ? BackendTransport::Function
                                                                      : BackendTransport::CloudScript;
}

} // namespace Vostrelin
