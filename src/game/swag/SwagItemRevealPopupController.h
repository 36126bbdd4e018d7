#pragma once

#include "game/swag/popups/SwagLitPopupController.h"

namespace Vostrelin {

struct SwagBoxItemConfig;

/// Shows one item that was given outside a box, and the rubies that its grant paid for a duplicate.
class SwagItemRevealPopupController : public SwagLitPopupController {
public:
    void Setup(const SwagBoxItemConfig& item, bool isNew = true);

private:
    Task<> OnShow(CancellationToken ct) override;

    const SwagBoxItemConfig* _item = nullptr;
    bool _isNew = true;
};

} // namespace Vostrelin
