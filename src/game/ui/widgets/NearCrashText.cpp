/*
 * Animates a label and a coin line through one tween sequence. Each entry point restarts that
 * sequence, so a new call replaces whatever was still playing. Show chains the pop-in, the count
 * and the exit, while ShowAndHold stops after the entrance and leaves the exit to HideAnimated.
 * Coin updates punch the coin line with a tween of their own, outside the sequence.
 */
#include "game/ui/widgets/NearCrashText.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/platform/Haptics.h"

namespace Vostrelin {

REGISTER_COMPONENT(NearCrashText);

namespace {

constexpr float SettleSeconds = 0.1f;
constexpr float CoinsFadeSeconds = 0.15f;
constexpr float ShortestCountSeconds = 0.1f;
constexpr float LingerSeconds = 1;
constexpr float ExitScale = 1.2f;

} // namespace

void NearCrashText::Describe(Fields& f) {
    f("_text", _text);
    f("_coinsText", _coinsText);
    f("_scaleIn", _scaleIn);
    f("_inDuration", _inDuration);
    f("_holdDuration", _holdDuration);
    f("_outDuration", _outDuration);
}

void NearCrashText::OnCreate() {
    _text->SetAlpha(0);
    _text->GetNode().SetLocalScale(VectorOne);
    _coinsText->SetAlpha(0);
}

void NearCrashText::Show(const std::string& label, uint64_t coins) {
    Haptics::Play(HapticPreset::LightImpact);
    // The exit's linger is taken out of the hold: a hold of 2 counts for 1 second, and a hold of 1
    // or less still counts for 0.1.
    const float countSeconds = std::max(ShortestCountSeconds, _holdDuration - LingerSeconds);
    const auto count = [this](double shown) { WriteCoins(static_cast<uint64_t>(shown)); };
    // With no coins the line fades to 0 and stays unseen, though the count step still takes its
    // time.
    AppendExit(PopIn(label)
                   .Append(Tweens::Fade(*_coinsText, coins > 0 ? 1 : 0, CoinsFadeSeconds))
                   .Join(Tweens::Value(0.0, static_cast<double>(coins), countSeconds, count).SetEase(Ease::OutCubic)));
}

void NearCrashText::ShowAndHold(const std::string& label) {
    PopIn(label).Append(Tweens::Fade(*_coinsText, 1, CoinsFadeSeconds));
}

void NearCrashText::UpdateCoins(uint64_t coins) {
    WriteCoins(coins);
    // Completed, not killed: a punch cut short would leave the line swollen.
    Tweens::Complete(_coinsText->GetNode());
    Tweens::PunchScale(_coinsText->GetNode(), Vector3(0.25f), 1, 5, 0.5f);
}

void NearCrashText::HideAnimated() {
    // The old sequence is dropped where it stands, and the fade starts only after the linger of
    // one second.
    AppendExit(Restart());
}

TweenSequence NearCrashText::Restart() {
    _sequence.Kill();
    // The sequence is kept here as well as returned, so the steps that callers append can be
    // killed by the next restart.
    return _sequence = Tweens::Sequence().SetLink(*this);
}

TweenSequence NearCrashText::PopIn(const std::string& label) {
    Node& node = _text->GetNode();
    _text->SetText(label);
    _text->SetAlpha(0);
    node.SetLocalScale(VectorZero);
    _coinsText->SetAlpha(0);
    _coinsText->SetText("+0"); // the count, or the first payment of a wind zone, brings in the coin
    // The label overshoots to 1.3 in 0.2 seconds and settles to 1 in another 0.1, so whatever is
    // appended next starts at 0.3.
    return Restart()
        .Append(Tweens::Scale(node, _scaleIn, _inDuration).SetEase(Ease::OutBack))
        .Join(Tweens::Fade(*_text, 1, _inDuration))
        .Append(Tweens::Scale(node, 1.0f, SettleSeconds).SetEase(Ease::InOutSine));
}

void NearCrashText::AppendExit(const TweenSequence& sequence) {
    sequence.AppendInterval(LingerSeconds)
        .Append(Tweens::Fade(*_text, 0, _outDuration).SetEase(Ease::InSine))
        .Join(Tweens::Scale(_text->GetNode(), ExitScale, _outDuration))
        .Join(Tweens::Fade(*_coinsText, 0, _outDuration));
}

void NearCrashText::WriteCoins(uint64_t coins) {
    _coinsText->SetText(fmt::format("+{} <sprite=0>!", coins));
}

} // namespace Vostrelin
