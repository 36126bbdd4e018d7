#pragma once

namespace Vostrelin {

/// The moods for which wings or a sled may name an animator trigger of their own.
enum class PigAnimationTriggerType { Idle, Flight, Run, Pull, Eat, Sit, SitHold };

} // namespace Vostrelin
