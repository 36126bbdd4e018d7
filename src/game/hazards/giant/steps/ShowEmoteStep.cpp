/*
 * Shows an emote that grows past its size, settles, holds and shrinks away. Reset prepares the
 * node, PlayReplica runs the animation, and ExecuteAsync reports the step, plays that same
 * animation and finishes at once. The sequence then runs on by itself while the giant goes on to
 * its next step.
 */
#include "engine/animation/Tweens.h"
#include "game/hazards/giant/Giant.h"

namespace Vostrelin {

namespace {

struct ShowEmoteStepSettings final : GiantAiStepSettings {
    ShowEmoteStepSettings() = default;
    explicit ShowEmoteStepSettings(Template emoteTemplate) : _emoteTemplate(std::move(emoteTemplate)) {}

    const Template& EmoteTemplate() const { return _emoteTemplate; }
    float ShowTime() const { return _showTime; }
    float PopScale() const { return _popScale; }
    Ease EaseIn() const { return _easeIn; }
    float DisplayDuration() const { return _displayDuration; }
    float HideTime() const { return _hideTime; }
    Ease EaseOut() const { return _easeOut; }

    std::unique_ptr<GiantAiStep> CreateStep() const override;
    void Describe(Fields& f) override {
        f("_emoteTemplate", _emoteTemplate);
        f("_showTime", _showTime);
        f("_popScale", _popScale);
        f("_easeIn", _easeIn);
        f("_displayDuration", _displayDuration);
        f("_hideTime", _hideTime);
        f("_easeOut", _easeOut);
    }

private:
    Template _emoteTemplate;
    float _showTime = 0.3f;
    float _popScale = 1.3f;
    Ease _easeIn = Ease::OutBack;
    // Counted from the start of the pop, so it includes `_showTime`; a value below that leaves no
    // hold.
    float _displayDuration = 0.5f;
    float _hideTime = 0.2f;
    Ease _easeOut = Ease::InBack;
};
REGISTER_TYPE(GiantAiStepSettings, ShowEmoteStepSettings);

/// Pops a picture up over the giant's head, without waiting for it.
class ShowEmoteStep final : public GiantAiStep {
public:
    explicit ShowEmoteStep(ShowEmoteStepSettings settings) : _settings(std::move(settings)) {}

    Task<> ExecuteAsync(CancellationToken) override {
        _giant->ReportStep(*this);
        PlayReplica();
        co_return;
    }

    /// Builds the picture ahead, hidden, so that it is not first made in the middle of an attack.
    void Reset() override {
        if (_settings.EmoteTemplate()) _giant->GetOrCreateEmote(_settings.EmoteTemplate()).Hide();
    }

    void PlayReplica() override {
        constexpr float PopShare = 0.6f;
        if (!_settings.EmoteTemplate()) return;
        const Giant::Emote emote = _giant->GetOrCreateEmote(_settings.EmoteTemplate());
        Node& node = *emote.node;
        // Back to hidden and to no size first, so that a repeat starts from nothing, whatever
        // scale the last showing had reached.
        emote.Hide();
        node.SetLocalScale(VectorZero);
        node.SetActive(true);
        // With the default settings it grows to 1.3 times its scale in 0.18 s, settles to its
        // scale in 0.12 s, holds for 0.5 - 0.3 = 0.2 s and shrinks for 0.2 s, 0.7 s in all. The
        // closing callback keeps its own copy of the emote, since it runs long after this method
        // has returned.
        Tweens::Sequence()
            .SetTarget(node)
            .Append(Tweens::Scale(node, emote.scale * _settings.PopScale(), _settings.ShowTime() * PopShare)
                        .SetEase(_settings.EaseIn()))
            .Append(Tweens::Scale(node, emote.scale, _settings.ShowTime() * (1 - PopShare)).SetEase(Ease::InOutSine))
            .AppendInterval(std::max(_settings.DisplayDuration() - _settings.ShowTime(), 0.0f))
            .Append(Tweens::Scale(node, 0.0f, _settings.HideTime()).SetEase(_settings.EaseOut()))
            .OnComplete([emote] { emote.Hide(); });
    }

private:
    ShowEmoteStepSettings _settings;
};

std::unique_ptr<GiantAiStep> ShowEmoteStepSettings::CreateStep() const {
    return std::make_unique<ShowEmoteStep>(*this);
}

} // namespace

} // namespace Vostrelin
