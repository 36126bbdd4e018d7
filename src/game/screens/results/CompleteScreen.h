#pragma once

#include "game/common/IGameState.h"
#include "game/ui/animations/IAnimation.h"
#include "game/ui/screens/ScreenView.h"

namespace Vostrelin {

class ExtendedButton;

/// Celebrates a completed city, and waits for the player to go on.
class CompleteScreen final : public StateScreen<CompleteLevelState> {
public:
    Task<> WaitForContinueAsync() const { return _completionSourceContinue.GetTask(); }
    void DoFadeIn();
    void DoFadeOut();
    void Describe(Fields& f) override;

private:
    void Construct() override;
    Task<> PlayEnterAsync(CancellationToken ct) override;
    Task<> PlayExitAsync(CancellationToken ct) override;
    void HandleContinueClicked();
    /// True when a toast was played, also when it failed or was given up.
    Task<bool> PlayLeagueToastAsync(CancellationToken ct);

    Ref<ExtendedButton> _continueButton;
    Ref<Node> _levelClearedText;
    float _autoContinueDelay = 1;
    std::shared_ptr<IAnimation> _showAnim;
    std::shared_ptr<IAnimation> _levelClearedTextAnimation;
    std::shared_ptr<IAnimation> _continueButtonAnimation;
    CompletionSource<> _completionSourceContinue;
};

} // namespace Vostrelin
