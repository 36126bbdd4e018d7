#pragma once

#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

class AnalyticsService;
class CurrencyDisplayService;
class IconService;
class SwagBoxService;
class SwagBoxesConfig;
class SwagItemPreviewPopupView;
struct SwagBoxItemConfig;

/// Shows one item up close, and offers to sell a spare copy.
class SwagItemPreviewPopupController : public PopupController {
public:
    void Setup(const SwagBoxItemConfig& item, std::string source = "inventory");

    /// Sells once, however often it is tapped.
    void HandleSellClicked();

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    Task<> SellAsync(CancellationToken ct);
    Ref<SwagItemPreviewPopupView> View() const;

    Injected<SwagBoxService> _swagBoxService{*this};
    Injected<SwagBoxesConfig> _swagBoxesConfig{*this};
    Injected<CurrencyDisplayService> _displayService{*this};
    Injected<IconService> _iconService{*this};
    Injected<AnalyticsService> _analytics{*this};
    const SwagBoxItemConfig* _item = nullptr;
    std::string _source = "inventory";
    bool _selling = false;
};

} // namespace Vostrelin
