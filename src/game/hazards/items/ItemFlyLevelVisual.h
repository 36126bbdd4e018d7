#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class CurrencyService;
class PigController;

/// Something that the pig collects by flying through it, once.
// TODO(hazards): the items. No city has any yet.
class ItemFlyLevelVisual : public Component {
public:
    void Init(Ref<PigController>, CurrencyService*, bool /*alreadyCollected*/, std::function<void()> /*onCollected*/) {}
};

class RubyLevelVisual final : public ItemFlyLevelVisual {};
class BurgerLevelVisual final : public ItemFlyLevelVisual {};

} // namespace Vostrelin
