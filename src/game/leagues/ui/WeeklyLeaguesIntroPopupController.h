#pragma once

#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

class WeeklyLeaguesIntroPopupView;
class WeeklyLeaguesService;

/// The first look at the weekly leagues: how they work, the group's size, and a start button. True when started.
class WeeklyLeaguesIntroPopupController final : public ResultPopupController<bool> {
private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    void HandleStart();

    Injected<WeeklyLeaguesService> _leagues{*this};
};

} // namespace Vostrelin
