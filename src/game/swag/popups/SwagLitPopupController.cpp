/*
 * Applies the swag catalogue's light overrides as the popup shows and, if the catalogue has some,
 * reverts the last ones before it hides.
 */
#include "game/swag/popups/SwagLitPopupController.h"

#include "game/device/light/LightService.h"
#include "game/swag/SwagBoxService.h"

namespace Vostrelin {

Task<> SwagLitPopupController::OnShow(CancellationToken) {
    _light->ApplyOverrides(_swag->Catalogue().PopupLightOverrides());
    return {};
}

Task<> SwagLitPopupController::OnPreHide(CancellationToken) {
    if (_swag->Catalogue().PopupLightOverrides()) _light->RevertLastOverrides();
    return {};
}

} // namespace Vostrelin
