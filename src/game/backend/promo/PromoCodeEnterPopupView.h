#pragma once

#include "game/ui/popups/PopupView.h"

namespace Engine {
class Button;
class Image;
class Text;
class TextInput;
} // namespace Engine

namespace Vostrelin {

/// The promo code's field, its redeem button and the status under it. Each part may be left out of the template,
/// and what would touch it then does nothing.
class PromoCodeEnterPopupView final : public PopupView {
public:
    /// The typed text, cleaned; empty without a field.
    std::string Code() const;
    void ClearInput();
    void SetRedeemInteractable(bool interactable);
    void SetStatus(std::string message, Color color);
    /// Puts the caret in the field once it takes input: false until then.
    bool TryFocusInput();

    void Describe(Fields& f) override;

    Event<> RedeemClicked;
    Event<> CodeChanged;

private:
    void OnCreate() override;
    void OnCodeValueChanged(const std::string& value);
    void OnSubmitted();

    Ref<TextInput> _codeInput;
    Ref<Button> _redeemButton;
    Ref<Image> _glowStatusColor;
    Ref<Text> _statusText;
};

} // namespace Vostrelin
