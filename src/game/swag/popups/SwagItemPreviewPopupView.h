#pragma once

#include "engine/ui/UiRect.h"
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

    /// Shrinks the model, never beyond its authored size, until its front fits `_previewFill` of the preview box, and
    /// centres it there.
    void FitIntoPreview(Node& item) const;

    Task<> ShowAsync(CancellationToken ct) override;
    void Describe(Fields& f) override;

private:
    Ref<SwagItemStage> _itemHolder;
    Ref<UiRect> _previewBox;
    float _previewFill = 0.85f;
    Ref<SwagInventoryItemView> _details;
    Ref<Node> _effectFrame;
    Ref<Button> _sellButton;
    Ref<Node> _rubyCounter;
};

} // namespace Vostrelin
