#pragma once

#include "game/ui/popups/AnimatedPopupView.h"

namespace Vostrelin {

/// The shop's frame, opened and closed by its animator when it has one.
class NewShopPopupView final : public AnimatedPopupView {};

} // namespace Vostrelin
