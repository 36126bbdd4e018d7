#pragma once

#include "engine/animation/Tween.h"
#include "engine/core/Runtime.h"
#include "game/economy/rewards/rv/MultiplierBarModel.h"

namespace Engine {
class Image;
class Text;
class UiRect;
} // namespace Engine

namespace Vostrelin {

/// What the developer panel changes of every multiplier bar, for one game.
struct MultiplierBarDevTuning final : Engine::System {
    /// Multiplies the pointer's speed.
    float speedScale = 1;
    /// The next bar that is built takes the bonus round, whatever the misses and the dice; used up there.
    bool forceBonusNext = false;
};

/// The result screen's minigame: a pointer sweeps over zones of multipliers until the video button freezes it.
class MultiplierBarWidget : public Component {
public:
    using Zones = std::vector<MultiplierZone>;

    /// It is a bonus round when there are as many `bonusZones` as `zones`.
    void Build(const Zones& zones, std::optional<float> pointerSpeed = {}, const Zones& bonusZones = {});
    void Begin() { _running = true; }
    /// Stops the pointer; the multiplier under it.
    float Freeze();
    void ShowFlyingText();
    /// Counts the labels up to their bonus values. Ends at once in an ordinary round.
    Task<> PlayBonusRevealAsync(CancellationToken ct);

    float CurrentMultiplier() const { return _model.Resolve(_t); }
    float LandedMultiplier() const { return _landedMultiplier; }
    bool IsBonusRound() const { return !_bonusLabels.empty(); }
    float BonusBoost() const { return _bonusBoost; }
    static std::string FormatBoost(float boost);

    Event<float> OnCurrentMultiplierChanged;

    void Describe(Fields& f) override;

private:
    using Segment = MultiplierBarModel::Segment;
    struct BonusLabel {
        Ref<Text> Label;
        int ZoneIndex;
        float From, To, FromSize, ToSize;
    };

    void OnCreate() override;
    void Update() override;
    void OnDisable() override;
    void RestoreBasePose();
    void DrawPointer();
    Color ColorOf(const Segment& segment) const;
    void SpawnSegment(const Segment& segment);
    Text& SpawnLabel(const Segment& segment, int sideOfMiddle, float fontSize);
    float BonusSizeOf(float value) const;
    /// These two return the time at which their part ends.
    float InsertCount(const BonusLabel& label);
    float InsertBadge();

    Ref<Image> _segmentTemplate;
    Ref<Text> _labelTemplate;
    Ref<UiRect> _pointer;
    Ref<Text> _flyingTextTemplate;
    Ref<Node> _bonusBadge;
    Ref<Text> _bonusBadgeText;
    std::vector<Color> _zoneColors{
        {0.94f, 0.24f, 0.45f, 1}, {0.98f, 0.79f, 0.19f, 1}, {0.44f, 0.83f, 0.30f, 1}, {0.23f, 0.56f, 0.98f, 1}};
    std::string _bonusBadgeFormat = "x{0} boost";
    float _pointerSpeed = 1.2f; ///< bar lengths a second
    float _minLabelSize = 20, _maxLabelSize = 40;
    float _labelEdgeInset = 0.15f;
    float _flyRise = 200, _flyDuration = 0.8f;
    float _badgePunchDegrees = 4;
    // Seconds. A count lasts at least 0.05 s; a zone waits the stagger once for each index before it.
    float _bonusCountDelay = 0.15f, _bonusCountDuration = 0.9f, _bonusLabelStagger = 0.08f;
    float _bonusLabelScale = 1.2f;
    float _bonusMinLabelSize = 30, _bonusMaxLabelSize = 38, _bonusTopLabelSize = 50;
    float _bonusLabelWidth = 200;
    /// After the count delay.
    float _badgeShowAt = 0.35f, _badgePopDuration = 0.45f;
    float _badgePulseScale = 1.07f, _badgePulseDuration = 0.55f;

    MultiplierBarModel _model;
    std::vector<Ref<Node>> _spawned;
    std::vector<BonusLabel> _bonusLabels;
    TweenSequence _bonusSequence;
    Tween _badgePulse;
    Vector3 _barScale{1};
    Vector3 _badgeScale{1};
    Quaternion _badgeRotation = NoRotation;
    std::optional<float> _lastReportedMultiplier;
    bool _running = false;
    float _t = 0;
    float _phase = 0;
    float _bonusBoost = 1;
    float _landedMultiplier = 1;
};

} // namespace Vostrelin
