#pragma once

#include "game/ui/popups/PopupController.h"

namespace Engine {
class Button;
class Image;
class Text;
class TextInput;
} // namespace Engine

namespace Vostrelin {

class PromoCodesService;

/// Takes a promo code, tells what came of it, and after a success makes way for the rewards.
class PromoCodeEnterPopupController final : public PopupController {
public:
    void Describe(Fields& f) override;

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> FocusWhenOpenAsync();
    void HandleCodeChanged(const std::string& text);
    Task<> RedeemAsync();
    void SetStatus(std::string message, Color color);

    Ref<TextInput> _codeInput;
    Ref<Button> _redeemButton;
    Ref<Image> _glowStatusColor;
    Ref<Text> _statusText;
    Injected<PromoCodesService> _promoCodes{*this};
    bool _busy = false;
};

} // namespace Vostrelin
