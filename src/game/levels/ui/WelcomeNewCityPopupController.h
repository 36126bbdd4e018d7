#pragma once

#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

class CurrencyDisplayService;
class LevelController;
class LevelsDatabase;

/// Greets the player in a new city, and pays its start grant when they claim it.
class WelcomeNewCityPopupController final : public PopupController {
private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> ClaimAsync();

    Injected<LevelController> _levels{*this};
    Injected<LevelsDatabase> _database{*this};
    Injected<CurrencyDisplayService> _currencyDisplay{*this};
};

} // namespace Vostrelin
