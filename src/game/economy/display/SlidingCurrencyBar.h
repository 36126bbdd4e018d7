#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

enum class Currency;

/// A bar of currency counters that waits out of sight and slides into view while a popup pays out, so that what is
/// granted flies to counters that can be seen.
class SlidingCurrencyBar final : public Component {
public:
    void Describe(Fields& f) override;

    /// Only these currencies' counters show.
    Task<> ShowAsync(std::set<Currency> currencies);
    /// After a moment, so that the last flight lands first.
    Task<> HideAsync();

private:
    float _shownY = -60;
    float _slideSeconds = 0.5f;
    float _hideDelay = 0.8f;
    std::optional<float> _hiddenY;
    int _showing = 0;
};

} // namespace Vostrelin
