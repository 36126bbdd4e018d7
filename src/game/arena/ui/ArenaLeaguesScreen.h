#pragma once

#include "engine/core/DateTime.h"
#include "game/arena/leagues/ArenaLeaguesData.h"
#include "game/ui/popups/PopupController.h"

namespace Engine {
class Button;
class Image;
class Text;
class UiRect;
} // namespace Engine

namespace Vostrelin {

class ArenaLeagueService;
class ArenaLeagueRewardsInfoPopupView;
class ArenaLeaguesScreenView;
class PopupService;
class UniversalRewardsService;

namespace ArenaLeaguesTexts {
inline constexpr char FinishedAtFormat[] = "Finished at {0} position";
} // namespace ArenaLeaguesTexts

/// Hands the last season's rewards to the rewards popup. Each reward is struck from the saved list in the batch
/// that pays it, so a kill during the popup pays each once, and whatever was not collected waits for the next
/// opening.
namespace ShowArenaRewardProcessor {
Task<> ShowRewardsAsync(ArenaLeagueService& leagues, UniversalRewardsService& rewardsService);
}

/// The arena season: the league's look and time left, the podium, the table with the player's row pinned below it,
/// the promotion line, and the way into the rewards. After a season change it first pays the last season, then tells
/// the new league, then shows whether the player's place went up or down.
class ArenaLeaguesScreen final : public PopupController {
public:
    /// The new league of a season change, once; its flags are cleared when it closes.
    Task<> ShowNewLeagueAsync(CancellationToken ct);

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnPostShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    void OnDestroy() override;
    ArenaLeaguesScreenView& View() const;
    void Subscribe();
    void Unsubscribe();
    void SetTimeLeft(TimeSpan timeLeft);
    void HandleSwitchActivity(bool active);
    void SetUserView();
    void OpenRewards();

    Injected<ArenaLeagueService> _leagues{*this};
    Injected<PopupService> _popups{*this};
    Injected<UniversalRewardsService> _universalRewards{*this};
    bool _subscribed = false;
};

/// Every league's rewards by place, chosen from a column of leagues, with the player's place marked in its own.
class ArenaLeagueRewardsInfoPopup final : public PopupController {
public:
    void SetLeaguesData();
    void SetLeagueRewards(const std::string& leagueId);
    void OnLeagueItemClicked(int itemIndex);

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    ArenaLeagueRewardsInfoPopupView& View() const;

    Injected<ArenaLeagueService> _leagues{*this};
};

/// The league the new season is played in.
class ArenaNewLeaguePopup final : public PopupController {
private:
    Task<> OnShow(CancellationToken ct) override;

    Injected<ArenaLeagueService> _leagues{*this};
};

} // namespace Vostrelin
