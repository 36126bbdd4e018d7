#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class SkinReferences;
class TamagochiController;

/// Where the flying pig meets the pet's feeding. The pig does not eat outside the pet's room, so it ignores both.
class PigEatView final : public Component {
public:
    void SetController(TamagochiController*) {}
    void ApplySkin(const SkinReferences&) {}
};

} // namespace Vostrelin
