#pragma once

#include "engine/ui/PointerHandler.h"
#include "game/common/Game.h"

namespace Vostrelin {

class SlingshotController;

/// The unseen part of the launch screen that hands a drag to the slingshot.
class SlingshotInputArea final : public Component, public PointerHandler, public DragHandler {
public:
    void SetSlingshot(Ref<SlingshotController> slingshot) { _slingshot = std::move(slingshot); }

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void Describe(Fields& f) override;

private:
    Ref<SlingshotController> _slingshot;
};

} // namespace Vostrelin
