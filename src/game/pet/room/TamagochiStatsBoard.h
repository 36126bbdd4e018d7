#pragma once

#include "game/common/Game.h"

namespace Engine {
class Text;
}

namespace Vostrelin {

class TamagochiController;

/// The board beside the sty: what the pet's level gives to every flight.
class TamagochiStatsBoard final : public Component {
public:
    void Describe(Fields& f) override { f("_text", _text); }

private:
    void Update() override;

    Ref<Text> _text;
    Injected<TamagochiController> _pet{*this};
};

} // namespace Vostrelin
