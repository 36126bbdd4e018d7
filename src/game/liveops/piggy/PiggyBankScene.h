#pragma once

#include "engine/animation/Animator.h"
#include "engine/animation/Tween.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/common/Game.h"

namespace Vostrelin {

class PiggyBankService;
class SimplePartsDestroy;

/// One weighing stand: its needle swings and its number counts to the bank's balance.
class PiggyBankStandController final : public Component {
public:
    static constexpr float FullTurnDegrees = -355;

    void ScaleWeight();
    void UnscaleWeight();
    void CalculateArrowRotation(float value);
    void CalculateTextValue(double value);

    void Describe(Fields& f) override;

private:
    void OnDestroy() override;

    Ref<Text> _energyFillText;
    Ref<Node> _arrowTransform;
    /// Left at 0, the needle jumps at once.
    float _arrowSpeedFillTime = 0;
    float _textFillDelay = 0.1f;
    float _textSpeedFillTime = 0.7f;
    float _previousValueText = 0;
    Tween _arrowTween;
    Tween _textTween;
    Injected<PiggyBankService> _piggyBankService{*this};
};

/// One pig of the bank: it appears on the stand, wobbles when tapped, leaves, or is crushed to pieces.
class PiggyController final : public Component {
public:
    Task<> AppearPigAsync(CancellationToken ct);
    Task<> HidePigAsync(CancellationToken ct);
    Task<> CrushPigAsync(CancellationToken ct);
    Task<> PushPigAsync();
    /// Where the claimed coins start: the pieces when there are any, else the pig.
    Node& ParticleSpawnPoint() const;

    void Describe(Fields& f) override;

    Event<> PiggyBreakPartsAction;
    Event<> PiggyScaleWeightAction;

private:
    void Construct() override;
    void OnDestroy() override;
    void OnClipEvent(const ClipEvent& event);
    void OnTapped();
    void SpawnParts();
    void SetNeedleAnimationIndex();

    Ref<Animator> _animator;
    std::string _pushName = "Push";
    float _pushDelay = 1;
    std::string _hideTrigger = "Hide";
    std::string _appearTrigger = "Appear";
    std::string _crushTrigger = "Crush";
    Ref<Animator> _needleAnimator;
    std::string _needleIdAnimationName;
    int _needleAnimationIndex = 0;
    /// Taps on the pig; an invisible button over it, so that the popup's own hit test decides.
    Ref<Button> _tapArea;
    float _delayHide = 0.4f;
    float _delayCrush = 0.9f;
    Ref<SimplePartsDestroy> _simplePartsDestroy;
    bool _isPushed = false;
    bool _isCrashing = false;
};

/// The popup's scene: the pig and stand for the bank's fill, and what they play.
class PiggyBankController final : public Component {
public:
    static constexpr int Steps = 5;

    /// Picks the pig and stand for the current fill and switches off the others.
    void Initialize();
    void ActivateBank();
    Task<> ShowBankAsync(CancellationToken ct);
    Task<> HideBankAsync(CancellationToken ct);
    /// Crushes the pig and, a moment after, runs the action; a cancelled crush runs nothing.
    Task<> CrushBankAsync(CancellationToken ct, std::function<void()> crushAction);
    Node& ParticleSpawnPoint() const {
        return _particleSpawnPoint ? *_particleSpawnPoint : _piggy->ParticleSpawnPoint();
    }
    Ref<PiggyController> SelectedPiggy() const { return _piggy; }
    Ref<PiggyBankStandController> SelectedStand() const { return _stand; }

    void Describe(Fields& f) override;

    Event<> SpawnPartsAction;

private:
    void ScalePiggyWeight();
    void SpawnParts();
    void TurnOffOther();

    std::vector<Ref<PiggyController>> _piggiesControllers;
    std::vector<Ref<PiggyBankStandController>> _piggyBankStandControllers;
    float _delayAfterCrush = 1.25f;
    Ref<Node> _particleSpawnPoint;
    Ref<PiggyController> _piggy;
    Ref<PiggyBankStandController> _stand;
    Injected<PiggyBankService> _piggyBankService{*this};
};

} // namespace Vostrelin
