#pragma once

#include "game/ui/fragments/Fragment.h"

namespace Engine {
class Button;
}

namespace Vostrelin {

class SwagBoxService;

/// The lobby's way into the pet room, with a badge while the wardrobe holds items not yet seen.
class TamagochiFragment final : public Fragment {
public:
    void Describe(Fields& f) override;

private:
    void Start() override;
    void OnDestroy() override;
    void OnClicked();
    void RefreshBadge();

    Ref<Button> _toTamagochiButton;
    Ref<Node> _newBadge;
    Injected<SwagBoxService> _swag{*this};
};

} // namespace Vostrelin
