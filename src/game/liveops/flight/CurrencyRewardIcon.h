#pragma once

#include "game/common/Currency.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// A picture that stands in for a currency's own icon on the flight-reward bar and its popups.
struct CurrencyRewardIcon {
    Vostrelin::Currency Currency{};
    Sprite Icon;
    /// The icon's size on the lobby's bar, as a factor; the popups keep their own.
    float Scale = 1;

    void Describe(Fields& f) {
        f("Currency", Currency);
        f("Icon", Icon);
        f.Optional("Scale", Scale);
    }
};

} // namespace Vostrelin
