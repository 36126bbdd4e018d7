#include "engine/animation/Tweens.h"
#include "game/hazards/giant/Giant.h"

namespace Vostrelin {

namespace {

struct ShowEmoteStepSettings final : GiantAiStepSettings {
    Template _emoteTemplate;
    float _showTime = 0.3f;
    float _popScale = 1.3f;
    Ease _easeIn = Ease::OutBack;
    float _displayDuration = 0.5f;
    float _hideTime = 0.2f;
    Ease _easeOut = Ease::InBack;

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
    void Reset() override { _giant->GetOrCreateEmote(_settings._emoteTemplate).Hide(); }

    void PlayReplica() override {
        constexpr float PopShare = 0.6f;
        const Giant::Emote emote = _giant->GetOrCreateEmote(_settings._emoteTemplate);
        Node& node = *emote.node;
        emote.Hide();
        node.SetLocalScale(VectorZero);
        node.SetActive(true);
        Tweens::Sequence()
            .SetTarget(node)
            .Append(Tweens::Scale(node, emote.scale * _settings._popScale, _settings._showTime * PopShare)
                        .SetEase(_settings._easeIn))
            .Append(Tweens::Scale(node, emote.scale, _settings._showTime * (1 - PopShare)).SetEase(Ease::InOutSine))
            .AppendInterval(std::max(_settings._displayDuration - _settings._showTime, 0.0f))
            .Append(Tweens::Scale(node, 0.0f, _settings._hideTime).SetEase(_settings._easeOut))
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
