/*
 * Shows one of two images and hides the other.
 */
#include "game/ui/widgets/AffordableButtonImages.h"

namespace Vostrelin {

REGISTER_COMPONENT(AffordableButtonImages);

void AffordableButtonImages::Describe(Fields& f) {
    f.Optional("_activeImage", _activeImage);
    f.Optional("_inactiveImage", _inactiveImage);
}

void AffordableButtonImages::SetAffordable(bool canAfford) {
    // Either image may be unassigned; the other still switches by itself.
    if (_activeImage) _activeImage->SetActive(canAfford);
    if (_inactiveImage) _inactiveImage->SetActive(!canAfford);
}

} // namespace Vostrelin
