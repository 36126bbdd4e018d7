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
    void SetupStartWithNitro();
    void TeardownStartWithNitro();

    /// The charges have been granted.
    Event<> Claimed;

    void Describe(Fields& f) override;

private:
    bool ShouldShowStartWithNitro() const;
    void RefreshStartWithNitro();
    void OnStartWithNitroFinished(bool rewarded);
    int ChargesGranted() const;

    Ref<Node> _startWithNitroRoot;
    Ref<RvButton> _startWithNitroButton;
    /// The start zone's top padding while the offer is hidden; 0 leaves the padding alone.
    int _startZoneTopWithoutNitro = 0;
    /// The template's own top padding, once it has been needed.
    std::optional<float> _startZoneTop;
    std::optional<bool> _shown;
    Injected<RvConfigHolder> _rvConfig{*this};
    Injected<NitroService> _nitro{*this};
    Injected<TimeService> _time{*this};
};

} // namespace Vostrelin
