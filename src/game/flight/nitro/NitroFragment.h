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
    /// How long the number counts up once the first of the granted charges lands.
    static constexpr float CountUpSeconds = 0.5f;

    void UpdateView(int charges);
    void RefreshCharges();
    /// Where icons flying to the widget head for.
    Ref<Node> AttractorTransform();
    /// Flies a bottle for each new charge to the widget, which counts up as the first one lands.
    Task<> FlyChargesAsync(Vector3 spawnPoint, int from, int to);
    /// Owns the number meanwhile: a duration of 0 or less shows `to` at once.
    Task<> AnimateChargesAsync(int from, int to, float duration);

    void Describe(Fields& f) override;

private:
    void Start() override;
    void HandleBuy();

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
