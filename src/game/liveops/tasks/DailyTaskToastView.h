#pragma once

#include "engine/animation/Tween.h"
#include "engine/ui/Sprite.h"
#include "game/common/Game.h"

namespace Engine {
class CanvasGroup;
class Image;
class Text;
class UiRect;
} // namespace Engine

namespace Vostrelin {

/// The toast of a finished daily task: it slides in with the task's icon and title, shows the gain on a bar behind the
/// main one, fills the main bar and counts the label up to the target, holds, and slides out.
class DailyTaskToastView final : public Component {
public:
    void Describe(Fields& f) override;

    /// Called again while playing, the running toast takes the new numbers.
    void Bind(const Sprite& icon, const std::string& title, double fromAmount, double amount, double target,
              const Sprite& box, double boxAmount, bool completed);
    Task<> PlayAsync(CancellationToken ct);
    void Hide();
    /// Both at most two decimals, whole from 1000 up: "12.5/1000".
    static std::string ProgressText(double amount, double target);

private:
    void OnCreate() override;
    void OnDestroy() override;
    /// What slides: the card, or the whole toast when it names none.
    UiRect& Card() const;
    void StopTweens();
    void SetProgress(float ratio, double shown);
    void AnimateGain();
    void AnimateFill();
    /// From the slide in to the end of the slide out.
    Task<> PlayOnceAsync(CancellationToken ct);

    Ref<CanvasGroup> _canvasGroup;
    Ref<UiRect> _body;
    Ref<Image> _icon;
    Ref<Node> _completedMark;
    Ref<Text> _title;
    Ref<Image> _progressFill;
    Ref<Image> _progressGain;
    Ref<Text> _progressLabel;
    Ref<Image> _boxIcon;
    Ref<Text> _boxAmount;
    float _slideFrom = 240;
    float _slideInDuration = 0.56f;
    float _slideOutDuration = 0.44f;
    float _holdDuration = 1.9f;
    float _gainDelay = 1.0f;
    float _gainDuration = 0.3f;
    float _fillDuration = 0.5f;
    float _gapDuration = 0.15f;
    float _labelScale = 1.18f;
    float _labelScaleUpDuration = 0.12f;
    float _labelScaleDownDuration = 0.18f;

    Tween _sequence;
    Tween _fillTween;
    Tween _gainTween;
    Tween _labelTween;
    float _restY = 0;
    bool _restCaptured = false;
    float _targetRatio = 0;
    double _targetAmount = 0;
    double _safeTarget = 1;
    bool _targetCompleted = false;
    bool _playing = false;
    bool _gainApplied = false;
};

} // namespace Vostrelin
