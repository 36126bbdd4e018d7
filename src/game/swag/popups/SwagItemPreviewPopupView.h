#pragma once

#include "game/swag/equipment/SwagInventoryItemView.h"
#include "game/ui/popups/PopupView.h"

namespace Vostrelin {

class SwagItemStage;

/// An item's model above its details.
class SwagItemPreviewPopupView : public PopupView {
public:
    void Setup(const SwagInventoryItemInfo& info, std::function<void()> sellClicked);
    /// Stills the controls for the rest of the popup's life; where the rubies start from.
    Vector3 LockForSale();

    void Describe(Fields& f) override;

private:
    Ref<SwagItemStage> _itemHolder;
    Ref<SwagInventoryItemView> _details;
    Ref<Node> _effectFrame;
    Ref<Button> _sellButton;
};

} // namespace Vostrelin
