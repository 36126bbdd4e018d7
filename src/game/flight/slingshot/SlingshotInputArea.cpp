/*
 * Passes pointer press, drag and release on to the slingshot, with the pointer's position for the
 * first two; while no slingshot is set, the events have no effect.
 */
#include "game/flight/slingshot/SlingshotInputArea.h"

#include "game/flight/SlingshotController.h"

namespace Vostrelin {

REGISTER_COMPONENT(SlingshotInputArea);

void SlingshotInputArea::OnPointerDown(const PointerEvent& event) {
    if (_slingshot) _slingshot->HandlePointerDown(event.position);
}

void SlingshotInputArea::OnDrag(const PointerEvent& event) {
    if (_slingshot) _slingshot->UpdatePull(event.position);
}

void SlingshotInputArea::OnPointerUp(const PointerEvent&) {
    if (_slingshot) _slingshot->HandlePointerUp();
}

void SlingshotInputArea::Describe(Fields& f) {
    f.Optional("_slingshot", _slingshot);
}

} // namespace Vostrelin
