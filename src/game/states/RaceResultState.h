#pragma once

#include "game/race/RaceResultPage.h"
#include "game/race/profile/RaceProfile.h"
#include "game/states/GameStateBase.h"

namespace Vostrelin {

class MultiplayerService;
class RaceProfileService;
class RaceResultScreen;

/// What the player chose on the results of a race.
/// The results of an online race: the podium, the rows below it and the tickets left, until the player plays again or
/// leaves. The race match sets it up with the final standings, enters it and waits for the choice; what follows the
/// choice is the match's business.
class RaceResultState final : public GameStateBase, public RaceResultPage {
public:
    RaceResultState(ScreenService& screens, CameraController& camera, GameEvents& gameEvents,
                    MultiplayerService& multiplayer, RaceProfileService& raceProfile);

    /// The results to show next. A choice still pending from the last results is answered `Exit`.
    void Setup(std::vector<Standing> standings, std::string localId, bool quickRace, float trackMetres) override;
    /// The current results' choice; always answered, by a button, by leaving the state or by the next `Setup`.
    Task<RaceResultChoice> ChoiceAsync() const override { return _choice.GetTask(); }
    /// The results screen hands itself over once it is built.
    void Fill(RaceResultScreen& screen) override;

private:
    void SwitchCamera() override {}
    Task<> OnEnterAsync(CancellationToken ct) override;
    Task<> OnExitAsync(CancellationToken ct) override;

    void Unbind();
    void HandlePlayAgain() { _choice.TrySetResult(RaceResultChoice::PlayAgain); }
    void HandleExit() { _choice.TrySetResult(RaceResultChoice::Exit); }
    void ShowTickets();
    std::optional<RacePrize> Prize(const Standing& standing) const;

    MultiplayerService& _multiplayer;
    RaceProfileService& _raceProfile;

    std::vector<Standing> _standings;
    std::string _localId;
    bool _quickRace = false;
    float _trackMetres = 0;
    CompletionSource<RaceResultChoice> _choice;
    Ref<RaceResultScreen> _screen;
};

} // namespace Vostrelin
