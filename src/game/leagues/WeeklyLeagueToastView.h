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

/// The one league toast: a card that slides in from above with an icon, a title, a subtitle or a bar that fills in
/// one or two phases, the player's rank and a counter of metres gained, and slides out again unless asked to stay.
class WeeklyLeagueToastView final : public Component {
public:
    void Describe(Fields& f) override;

    void PlaceOver(Ref<Node> target) { _placeOver = target; }
    void Bind(const Sprite& icon, const std::string& title, const std::string& subtitle, int place);
    void BindProgress(float from, float to, const std::string& label);
    void BindProgressPhases(float firstFraction, std::string firstReason, int64_t firstMeters, std::string secondReason,
                            int64_t secondMeters);
    Task<> PlayAsync(CancellationToken ct, bool stay);
    Task<> SlideOutAsync(CancellationToken ct);
    void Hide();

private:
    struct Phase {
        float To = 0;
        std::string Reason;
        int64_t Meters = 0;
    };

    void OnCreate() override;
    void OnDestroy() override;
    void CaptureRest();
    float RestY();
    void SetGain(float value);
    void SetGreen(float value);
    void SetGained(int64_t meters, bool pulse);
    void Pulse(Node& node) const;
    /// The yellow layer to `to`, counting a phase's `meters` more; then the green one after it.
    Task<> FillAsync(float to, std::optional<int64_t> meters, CancellationToken ct);
    /// The bar dips, swells as the green starts, and settles as it ends.
    void PlayAccent();

    Ref<CanvasGroup> _canvasGroup;
    Ref<UiRect> _body;
    Ref<Image> _icon;
    Ref<Text> _title;
    Ref<Text> _subtitle;
    Ref<Text> _place;
    Ref<Text> _gained;
    Ref<Text> _progressLabel;
    Ref<Node> _progress;
    Ref<Image> _progressGain;
    Ref<Image> _progressFill;
    float _slideFrom = 240;
    float _slideInDuration = 0.56f;
    float _slideOutDuration = 0.44f;
    float _holdDuration = 2.4f;
    float _fillDelay = 0.2f;
    float _gapDuration = 0.15f;
    float _revealDuration = 0.3f;
    float _catchUpDelay = 0.5f;
    float _greenDuration = 1.0f;
    float _greenOvershoot = 1.1f;
    float _stepPause = 0.6f;
    float _endPause = 0.5f;
    float _barScale = 1.04f;

    Tween _sequence;
    Tween _fillTween;
    Tween _accentTween;

    float _restY = 0;
    bool _restCaptured = false;
    float _shownY = 0;
    float _gain = 0;
    float _green = 0;
    float _fillTo = 0;
    std::vector<Phase> _phases;
    int64_t _gainedMeters = 0;
    Ref<Node> _placeOver;
};

} // namespace Vostrelin
