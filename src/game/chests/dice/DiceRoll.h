#pragma once

#include "engine/core/Ease.h"
#include "engine/platform/Haptics.h"
#include "game/common/Game.h"

namespace Engine {
class Renderer;
class Text;
} // namespace Engine

namespace Vostrelin {

/// The dice that is rolled over the pig after a flight. Its face then flies into the distance label as a multiplier.
class DiceRoll final : public Component {
public:
    void PlaceAbove(Ref<Node> anchor);
    /// Ends when the dice has gone. Cancelling leaves everything where it is.
    Task<> RollAsync(int face, Ref<Node> aboveAnchor, Ref<Node> flyToAnchor, std::function<void()> onLabelArrived,
                     CancellationToken ct);

    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    /// The dice's model, or else this node.
    Node& Visual() const;

    Task<> SpinAsync(int face, CancellationToken ct);
    Task<> PlaySpinHapticsAsync(CancellationToken ct);
    Task<> FlyMultiplierAsync(int face, Ref<Node> flyToAnchor, std::function<void()> onArrived, CancellationToken ct);
    Task<> FlyLabelAsync(Ref<Node> anchor, CancellationToken ct);
    Task<> PlayBurstAsync(CancellationToken ct);
    void ShowLucky();
    void HideLucky();
    /// Fades the burst toward black and clear as `t` goes from 0 to 1, from the colours that it had at first.
    void ApplyBurstFade(float t);
    void RestoreBurstMaterials();

    Ref<Node> _cube;
    float _cubeScale = 1;
    Vector3 _heightOffset{0, 12, 0};
    std::array<Quaternion, 6> _faceLocalEuler{};
    float _startDelay = 0.25f;
    float _appearDuration = 0.3f;
    float _spinSeconds = 1;
    int _fullSpins = 3;
    Vector3 _spinAxis{1, 1, 0};
    Ease _spinEase = Ease::OutQuart;

    Ref<Text> _multiplierText;
    std::string _labelFormat = "x{0}";
    float _labelAppearDuration = 0.2f;
    float _labelLiftScale = 1.2f;
    float _labelFlyDuration = 0.5f;
    float _arcHeight = 6;
    Ease _flyEase = Ease::InCubic;
    float _flyShakeDuration = 0.15f;
    float _flyShakeStrength = 0.15f;
    int _flyShakeVibrato = 2;

    Ref<Renderer> _burstMesh;
    float _burstPreShakeDelay = 0.05f;
    float _burstStartScale = 1.01f;
    float _burstEndScale = 1.15f;
    float _burstScaleDuration = 0.2f;
    float _burstFadeDuration = 0.15f;

    bool _haptics = true;
    HapticPreset _spinHapticPreset = HapticPreset::LightImpact;
    float _spinHapticInterval = 0.08f;
    HapticPreset _flyHapticPreset = HapticPreset::LightImpact;

    Ref<Node> _luckyText;
    float _luckyAppearDuration = 0.4f;
    float _luckyHideDuration = 0.2f;
    float _luckyPulseScale = 1.06f;
    float _luckyPulseDuration = 0.6f;

    struct BurstColors {
        Color color, emission;
    };
    std::optional<BurstColors> _burstBase;

    Vector3 _labelBaseScale{1};
    Vector3 _luckyBaseScale{1};
};

} // namespace Vostrelin
