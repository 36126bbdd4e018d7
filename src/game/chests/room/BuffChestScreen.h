#pragma once

#include "engine/animation/Tween.h"
#include "engine/core/TimeSpan.h"
#include "game/ui/screens/ScreenView.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Vostrelin {

class AffordableButtonImages;
class BuffChestBlockVisual;
class BuffChestState;
class BuffService;
class PopupService;

/// The chest room's controls: open, or the time left and the paid skip; the boosters that run; and the way back.
class BuffChestScreen final : public StateScreen<BuffChestState> {
public:
    /// Sets up the price and the booster rows; the state calls it once the screen is shown.
    void Refresh();
    /// The controls are gone, and take no taps, while the chest opens.
    void HideForAnimation();
    void ShowAfterAnimation();
    static std::string FormatTime(TimeSpan time);

    void Describe(Fields& f) override;
    Ref<Button> BackButton() const override { return _backButton; }

    Event<> OnOpenWithRubiesPressed;
    Event<> OnSkipPressed;
    Event<> OnBackPressed;

private:
    void Construct() override;
    void Update() override;
    Task<> PlayEnterAsync(CancellationToken) override { return {}; }
    Task<> PlayExitAsync(CancellationToken) override { return {}; }
    void SetupSkipCostView();
    void SetupBuffBlocks();
    void UpdateUI();
    void HandleSkip();
    Tween SetContentShown(bool shown);

    Ref<Button> _openWithRubiesButton;
    Ref<Button> _skipButton;
    Ref<Button> _backButton;
    Ref<Button> _continueButton;
    Ref<CanvasGroup> _contentGroup;
    Ref<Node> _cooldownGroup;
    Ref<Text> _cooldownTimerText;
    Ref<AffordableButtonImages> _openButtonImages;
    Ref<AffordableButtonImages> _skipButtonImages;
    Ref<Text> _rubiesSkipCostText;
    std::vector<Ref<BuffChestBlockVisual>> _buffBlocks;
    Ref<Node> _activeBuffGroup;
    Ref<Text> _activeBuffNameText;
    Ref<Text> _activeBuffTimerText;
    Injected<BuffService> _buffService{*this};
    Injected<PopupService> _popupService{*this};
    bool _uiFrozen = false;
};

} // namespace Vostrelin
