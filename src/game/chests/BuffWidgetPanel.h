#pragma once

#include "engine/core/TimeSpan.h"
#include "game/chests/BuffConfig.h"

namespace Vostrelin {

class BuffService;
class BuffWidget;

/// Keeps one widget under its node for each running booster. A screen only has to include `ui/chests/boosters`.
class BuffWidgetPanel final : public Component {
private:
    void Construct() override;
    void Create(BuffType type);
    void Remove(BuffType type);

    Injected<BuffService> _buffService{*this};
    std::map<BuffType, Ref<BuffWidget>> _activeWidgets;
};

} // namespace Vostrelin
