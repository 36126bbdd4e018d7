#pragma once

#include "game/ui/fragments/Fragment.h"

namespace Engine {
class Button;
}

namespace Vostrelin {

/// The lobby's way into the pet room.
class TamagochiFragment final : public Fragment {
public:
    void Describe(Fields& f) override;

private:
    void Start() override;
    void OnClicked();

    Ref<Button> _toTamagochiButton;
};

} // namespace Vostrelin
