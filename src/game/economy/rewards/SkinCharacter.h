#pragma once

namespace Vostrelin {

/// Whom a skin or a swag item dresses.
enum class SkinCharacter { Pig, Goat };

} // namespace Vostrelin
