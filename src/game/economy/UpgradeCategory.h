#pragma once

namespace Vostrelin {

/// The names are written into saves and analytics.
enum class UpgradeCategory { Slingshot, Pig, Income, Boost };

} // namespace Vostrelin
