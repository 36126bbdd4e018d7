#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class NitroService;
class RvButton;
class RvConfigHolder;
class TimeService;

/// Beside the start button, for a player who is short of nitro: a video that grants some and starts the flight.
class StartWithNitroOffer final : public Component {
public:
    void Setup();
    void Teardown();

    /// The charges have been granted.
    Event<> Claimed;

    void Describe(Fields& f) override;

private:
    bool ShouldShow() const;
    void Refresh();

    Ref<RvButton> _startWithNitroButton;
    Injected<RvConfigHolder> _rvConfig{*this};
    Injected<NitroService> _nitro{*this};
    Injected<TimeService> _time{*this};
};

} // namespace Vostrelin
