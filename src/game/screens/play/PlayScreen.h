#pragma once

#include "game/ui/screens/ScreenView.h"

namespace Vostrelin {

/// The interface of a flight.
// TODO(screens): the screen.
class PlayScreen : public StateScreen<PlayState> {
public:
    void DoFadeMainCanvas(float alpha, float duration, float delay);
    void ResetGiant();
    bool WasNitroUsed() const;
    float FlyDistanceFill() const;
};

} // namespace Vostrelin
