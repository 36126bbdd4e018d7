#pragma once

#include "engine/ui/Text.h"
#include "game/common/Game.h"

namespace Vostrelin {

class BonusPromoService;
class TimeService;

/// The lobby's sign of a running bonus promo, with its countdown. It shows only while the lobby does.
class BonusPromoBadge final : public Component {
public:
    void Setup();
    void Teardown();

    void Describe(Fields& f) override;

private:
    void Refresh(bool active);
    void UpdateTimer();
    void OnDestroy() override { Teardown(); }

    Ref<Node> _content;
    Ref<Text> _timer;
    Injected<BonusPromoService> _promo{*this};
    Injected<TimeService> _time{*this};
};

} // namespace Vostrelin
