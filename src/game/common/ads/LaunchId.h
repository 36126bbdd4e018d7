#pragma once

#include "engine/core/Crypto.h"

namespace Vostrelin {

/// Tells what this launch wrote to a file from what an earlier one left there: 32 hexadecimal digits.
inline std::string NewLaunchId() {
    return Engine::Crypto::ToHex(Engine::Crypto::RandomBytes(16));
}

} // namespace Vostrelin
