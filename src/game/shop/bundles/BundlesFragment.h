#pragma once

#include "game/ui/fragments/Fragment.h"

namespace Engine {
class Button;
}

namespace Vostrelin {

class AnalyticsService;
class GameEvents;

/// The lobby's button to the bundles' showcase, there while a bundle is for sale.
class BundlesFragment final : public Fragment {
public:
    void Describe(Fields& f) override;

private:
    void Construct() override;
    void OnDestroy() override;
    void OnOpenClicked();

    Ref<Button> _openButton;
    Injected<GameEvents> _gameEvents{*this};
    Injected<AnalyticsService> _analytics{*this};
};

} // namespace Vostrelin
