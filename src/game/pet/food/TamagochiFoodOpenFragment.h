#pragma once

#include "game/ui/fragments/Fragment.h"

namespace Engine {
class Button;
}

namespace Vostrelin {

class PopupService;

/// Opens the pet's food popup, one at a time.
class TamagochiFoodOpenFragment final : public Fragment {
public:
    void Describe(Fields& f) override;

private:
    void Start() override;
    Task<> OpenAsync();

    Ref<Button> _openButton;
    Injected<PopupService> _popups{*this};
    bool _open = false;
};

} // namespace Vostrelin
