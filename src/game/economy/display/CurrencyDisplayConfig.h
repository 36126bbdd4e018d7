#pragma once

#include "game/common/Currency.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// How earned currency looks and sounds on its way to a counter.
struct CurrencyDisplayConfig {
    Template particles;
    std::string defaultCollectSfx;
    OrderedMap<Currency, std::string> collectSfx;
    float collectVolume = 1;

    void Describe(Fields& f) {
        f.Optional("particles", particles);
        f("defaultCollectSfx", defaultCollectSfx);
        f("collectSfx", collectSfx);
        f("collectVolume", collectVolume);
    }
};

} // namespace Vostrelin
