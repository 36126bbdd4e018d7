#include "game/hazards/runner/ScoreCounter.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/core/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hazards/runner/GroundRunner.h"

namespace Vostrelin {

REGISTER_COMPONENT(ScoreCounter);

void ScoreCounter::Describe(Fields& f) {
    f("scoreText", scoreText);
    f("progressBarFill", progressBarFill);
    f("levelNumberText", levelNumberText);
    f("progressRatioText", progressRatioText);
    f("floatingScoreText", floatingScoreText);
    f("floatingMoveAmount", floatingMoveAmount);
    f("levels", levels);
    f("countDuration", countDuration);
    f("fillEase", fillEase);
    f("mainPunchScale", mainPunchScale);
}

void ScoreCounter::LevelSettings::Describe(Fields& f) {
    f("threshold", threshold);
    f("pigScaleMult", pigScaleMult);
    f("pigFatness", pigFatness);
}

void ScoreCounter::OnCreate() {
    Ref<ScoreCounter>& instance = GetSystem<GroundRunner>().score;
    if (instance) return GetNode().Destroy();
    instance = *this;
    _lastReachedLevelIndex = ProgressAt(0).level - 1;
    _floatingTextInitialPos = floatingScoreText->GetNode().LocalPosition();
    floatingScoreText->SetAlpha(0);
    progressBarFill->SetFillAmount(0);
    levelNumberText->SetText(std::to_string(CurrentLevel()));
    ShowScore(0);
}

ScoreCounter::Progress ScoreCounter::ProgressAt(int score) const {
    if (levels.empty()) return {0, 0, 1};
    const auto next = std::ranges::upper_bound(levels, score, {}, &LevelSettings::threshold);
    const auto shown = std::min(next, std::prev(levels.end()));
    const int floor = shown == levels.begin() ? 0 : std::prev(shown)->threshold;
    return {static_cast<int>(next - levels.begin()), std::min(score, shown->threshold) - floor,
            shown->threshold - floor};
}

void ScoreCounter::AddScore(int amount) {
    OnScoreChanged.Raise(_targetScore += amount);
    FloatGain(amount);
    const Progress progress = ProgressAt(_targetScore);
    Tweens::Kill(*progressBarFill);
    Tweens::Fill(*progressBarFill, InverseLerp(0, float(progress.span), float(progress.earned)), countDuration)
        .SetEase(fillEase);
    levelNumberText->SetText(std::to_string(progress.level));
    while (CurrentLevel() < progress.level)
        OnLevelReached.Raise(levels[static_cast<size_t>(++_lastReachedLevelIndex)]);

    Tweens::Kill(*this);
    Tweens::Value(double(_currentDisplayScore), double(_targetScore), countDuration,
                  [this](double shown) { ShowScore(RoundToInt(shown)); })
        .SetEase(Curve::EaseInOut())
        .SetTarget(*this);
    Tweens::Complete(GetNode());
    Tweens::PunchScale(GetNode(), mainPunchScale - GetNode().LocalScale(), 0.2f, 5, 0.5f);
}

void ScoreCounter::ShowScore(int score) {
    _currentDisplayScore = score;
    const Progress progress = ProgressAt(score);
    scoreText->SetText(FormatNumber(score, "N0"));
    progressRatioText->SetText(fmt::format("{}/{}", progress.earned, progress.span));
}

void ScoreCounter::FloatGain(int amount) const {
    Node& node = floatingScoreText->GetNode();
    Tweens::Kill(node);
    const Vector3 rest = _floatingTextInitialPos;
    node.SetLocalPosition(rest);
    node.SetLocalScale(VectorZero);
    floatingScoreText->SetText(fmt::format("+{}", amount));
    floatingScoreText->SetAlpha(1);
    Tweens::Sequence()
        .SetTarget(node)
        .Append(Tweens::Scale(node, 1.5f, 0.25f).SetEase(Ease::OutBack))
        .Append(Tweens::Scale(node, 1.0f, 0.35f))
        .Insert(0, Tweens::LocalMoveY(node, rest.y + floatingMoveAmount, 0.8f).SetEase(Ease::OutCubic))
        .Insert(0.4f, Tweens::Fade(*floatingScoreText, 0, 0.6f).SetEase(Ease::InQuad));
}

} // namespace Vostrelin
