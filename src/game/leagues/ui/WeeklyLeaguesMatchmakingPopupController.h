#pragma once

#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

class MultiplayerService;
class WeeklyLeaguesMatchmakingPopupView;
class WeeklyLeaguesService;

/// The search for a group while the week recruits: a ring of opponents that fills, and the time left. True when the
/// search is over, false when cancelled.
class WeeklyLeaguesMatchmakingPopupController final : public ResultPopupController<bool> {
private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnPostShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    void OnDestroy() override;
    void HandleCancel();
    Task<> SearchAsync(WeeklyLeaguesMatchmakingPopupView& view, CancellationToken ct);
    Task<> CountdownAsync(WeeklyLeaguesMatchmakingPopupView& view, CancellationToken ct);

    Injected<WeeklyLeaguesService> _leagues{*this};
    Injected<MultiplayerService> _profile{*this};
    CancellationSource _search;
};

} // namespace Vostrelin
