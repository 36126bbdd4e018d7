#pragma once

#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

class AnalyticsService;
class CurrencyDisplayService;
class SwagBoxService;
struct SwagBoxItemConfig;

/// Shows one item up close, and offers to sell a spare copy.
class SwagItemPreviewPopupController : public PopupController {
public:
    void Setup(const SwagBoxItemConfig& item, std::string source = "inventory");

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> SellAsync(CancellationToken ct);

    Injected<SwagBoxService> _swag{*this};
    Injected<CurrencyDisplayService> _displayService{*this};
    Injected<AnalyticsService> _analytics{*this};
    const SwagBoxItemConfig* _item = nullptr;
    std::string _source;
    bool _selling = false;
};

} // namespace Vostrelin
