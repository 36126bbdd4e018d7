#pragma once

#include "engine/core/DateTime.h"
#include "game/ui/fragments/Fragment.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Vostrelin {

class ArenaLeagueService;
class ArenaLeaguesUserView;
class CityVisitLockedMessage;
class GreyedOutLook;
class LevelController;
class TournamentService;

/// The lobby's way into the tournament: grey on a revisited city, and the arena screen once inside.
class LeaguesFragment final : public Fragment {
public:
    void Describe(Fields& f) override;
    bool IsLocked() const;
    void RefreshLock();
    void HandleClick();

private:
    void Start() override;
    void OnDestroy() override;
    Task<> OpenTournamentAsync();

    Ref<Button> _button;
    Ref<Node> _counter;
    Ref<GreyedOutLook> _greyedLook;
    Injected<TournamentService> _tournament{*this};
    Injected<LevelController> _levels{*this};
    Injected<CityVisitLockedMessage> _lockedMessage{*this};
};

/// The tournament lobby's slice of the arena table around the player, with the league, the place and the time left.
class TournamentLeagueBoardFragment final : public Fragment {
public:
    void Describe(Fields& f) override;
    void Refresh();
    void SetTimeLeft(TimeSpan timeLeft);
    void SetFooter(int place, TimeSpan timeLeft);
    /// The first table index shown, so that the player's row is centred where the table allows.
    static int FirstShownIndex(int place, int rows, int tableSize);
    static std::string FooterText(int place, TimeSpan timeLeft);

private:
    void Construct() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Subscribe();
    void Unsubscribe();

    Ref<Text> _leagueNameText;
    Ref<Text> _footerText;
    std::vector<Ref<ArenaLeaguesUserView>> _rows;
    Ref<Button> _button;
    ArenaLeagueService* _leagueService = nullptr;
    bool _subscribed = false;
};

} // namespace Vostrelin
