#pragma once

#include "game/ui/fragments/Fragment.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Vostrelin {

class NitroService;
class PopupService;

/// The lobby's nitro widget. It does not follow the stock by itself: whoever grants charges makes it count up.
class NitroFragment final : public Fragment {
public:
    void UpdateView(int charges);
    void RefreshCharges();
    /// Where flying bottles land.
    Node& AttractorTransform() const { return *_attractorTarget; }
    Task<> AnimateChargesAsync(int from, int to, float duration = 0.5f);

    void Describe(Fields& f) override;

private:
    void Start() override;
    void HandleBuy();

    Ref<Text> _chargesText;
    Ref<Button> _buyButton;
    Ref<Node> _buyLabel;
    Ref<Node> _attractorTarget;
    Injected<NitroService> _nitroService{*this};
    Injected<PopupService> _popupService{*this};
    bool _suppressUpdate = false;
};

} // namespace Vostrelin
