#pragma once

#include "game/common/IGameState.h"
#include "game/ui/screens/ScreenView.h"

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

class GameEvents;
class LevelController;
class MultiplayerMode;
class SaveController;
class SlingshotInputArea;
class TutorialScreen;
class TutorialService;
class UpgradeController;

/// A thin layer over the slingshot: the pull's quality, a finger that shows the gesture, and the way back.
class LaunchScreen final : public StateScreen<LaunchState> {
public:
    /// Says a line in the tutorial's bubble until the next drag. A `dim` above 0 darkens all but the pig and the band.
    void ShowLine(std::string text, TutorialScreen& bubbleOwner, float dim = 0);

    void Describe(Fields& f) override;
    /// Off on a first launch, in a race and while the pig flies.
    Ref<Button> BackButton() const override { return _backButton; }

private:
    Task<> PlayEnterAsync(CancellationToken ct) override;
    Task<> PlayExitAsync(CancellationToken ct) override;

    bool WaitsForGo() const;
    bool IsStallTutorFunnelActive() const;
    /// The very first flight leaves no way back to the lobby.
    bool IsForcedFirstLaunch() const;
    void SetBackEnabled(bool enabled);
    void GoBack();

    void UpdateSlider(float quality);
    void HandlePullChanged(float pull01);
    void HandleDragStarted();
    void HandleReturnedToStart();

    void StartFingerHint();
    Task<> RunFingerHintLoopAsync(CancellationToken ct, float delay);
    void ShowFingerAtGo();
    void HideHintAtRaceEnd();
    void StopFingerHint();

    void ReturnBubble();
    void ShowDim(float alpha);
    void HideDim();
    void SetAboveDim(bool above);

    Ref<SlingshotInputArea> _launchInputArea;
    Ref<Image> _perfectShotSlider;
    Ref<Image> _perfectShotSliderAdd;
    Ref<Text> _perfectShotSliderText;
    Ref<Text> _dragToLaunchText;
    Ref<CanvasGroup> _mainCanvasGroup;
    Ref<CanvasGroup> _launchBarCanvasGroup;
    float _raceLaunchBarDrop = 220;
    Ref<Button> _backButton;
    Ref<CanvasGroup> _backButtonCanvasGroup;
    Ref<CanvasGroup> _fingerHolder;
    Ref<CanvasGroup> _finger;
    Vector3 _fingerAnimationLocalStartPos{0};
    Vector3 _fingerAnimationLocalEndPos{0};
    /// Taken from the slingshot at each entry.
    float _perfectShotMinQuality = 0.995f;
    Ref<CanvasGroup> _lineBubblePlace;
    Ref<Image> _lineDim;

    Injected<LevelController> _levels{*this};
    Injected<GameEvents> _gameEvents{*this};
    Injected<SaveController> _save{*this};
    Injected<TutorialService> _tutorial{*this};
    Injected<UpgradeController> _upgrades{*this};
    Injected<MultiplayerMode> _multiplayer{*this};

    CancellationSource _fingerCts;
    bool _launchBarVisible = false;
    bool _fingerHolderVisible = false;
    bool _backAllowed = true;
    Ref<TutorialScreen> _bubbleOwner;
    bool _aboveDim = false;
};

} // namespace Vostrelin
