#pragma once

#include "engine/ui/UiRect.h"
#include "game/ui/animations/TweenAnimation.h"

namespace Vostrelin {

using RectAnimation = TweenAnimation<UiRect>;

} // namespace Vostrelin
