#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class BannerAd;

/// The last row of a scrolled list. It is as tall as the banner covers of the list, so every row can be reached.
class BannerScrollSpacer : public Component {
public:
    void Describe(Fields& f) override { f("_extraHeight", _extraHeight); }

private:
    void LateUpdate() override;
    float CoveredHeight() const;

    float _extraHeight = 12;
    Injected<BannerAd> _banner{*this};
};

} // namespace Vostrelin
