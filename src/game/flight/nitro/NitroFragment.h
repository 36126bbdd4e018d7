#pragma once

#include "game/ui/fragments/Fragment.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Vostrelin {

class CurrencyAnimationService;
class NitroService;
class PopupService;

/// The lobby's nitro widget. It does not follow the stock by itself: whoever grants charges makes it count up.
class NitroFragment final : public Fragment {
public:
    void UpdateView(int charges);
    void RefreshCharges();
    /// Flies a bottle for each new charge to the widget, which counts up as the first one lands.
    Task<> FlyChargesAsync(Vector3 spawnPoint, int from, int to);

    void Describe(Fields& f) override;

private:
    void Start() override;
    void HandleBuy();
    Task<> AnimateChargesAsync(int from, int to);

    Ref<Text> _chargesText;
    Ref<Button> _buyButton;
    Ref<Node> _buyLabel;
    Ref<Node> _attractorTarget;
    Injected<CurrencyAnimationService> _animationService{*this};
    Injected<NitroService> _nitroService{*this};
    Injected<PopupService> _popupService{*this};
    bool _suppressUpdate = false;
};

} // namespace Vostrelin
