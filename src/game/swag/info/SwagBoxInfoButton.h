#pragma once

#include "game/swag/info/SwagBoxInfoBubble.h"

namespace Vostrelin {

class SwagBoxService;

/// Stands beside the offer of a box, and opens the bubble of its chances.
class SwagBoxInfoButton : public Component {
public:
    /// Hides the button when there is nothing to tell. A given bubble replaces its own.
    void Bind(std::optional<SwagBoxType> boxType, const SwagBoxService& service, Ref<SwagBoxInfoBubble> bubble = {});

    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void OnDisable() override;
    void Open();

    Ref<Button> _button;
    Ref<Node> _bubbleAnchor;
    Ref<SwagBoxInfoBubble> _bubble;
    std::vector<Ref<Button>> _alsoOpenedBy;

    SwagBoxInfoBubble::Rows _rows;
    const SwagBoxesConfig* _config = nullptr;
};

} // namespace Vostrelin
