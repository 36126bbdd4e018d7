/*
 * AddScore changes the real score at once, then raises the events and starts the animations that
 * let the display catch up. ProgressAt turns a score into a level and a position within it, and
 * serves both the bar, which aims at the real score, and the ratio text, which follows the number
 * being shown. Start sets up the level and display without raising any event.
 */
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
    f.Optional("scoreText", scoreText);
    f.Optional("progressBarFill", progressBarFill);
    f.Optional("levelNumberText", levelNumberText);
    f.Optional("progressRatioText", progressRatioText);
    f.Optional("floatingScoreText", floatingScoreText);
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
    if (floatingScoreText) {
        _floatingTextInitialPos = floatingScoreText->GetNode().LocalPosition();
        floatingScoreText->SetAlpha(0);
    }
}

void ScoreCounter::Start() {
    const Progress progress = ProgressAt(_targetScore);
    _lastReachedLevelIndex = progress.level - 1;
    ShowProgress(progress, false);
    ShowRatio(_targetScore);
}

ScoreCounter::Progress ScoreCounter::ProgressAt(int score) const {
    if (levels.empty()) return {0, 0, 1};
    // Finds the first threshold above the score, so meeting a threshold exactly reaches its level.
    // With thresholds 10, 30 and 60, a score of 15 gives level 1 with 5 of 20 earned. A score of
    // 70 gives level 3 and, held to the last step, 30 of 30. Unsorted levels would break the
    // search.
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
    ShowProgress(progress, true);
    // One gain may pass several thresholds; each raises its own event, in order. The index moves
    // before the event, so CurrentLevel already includes the new level inside a handler. It does
    // not go down again if the score falls.
    while (CurrentLevel() < progress.level)
        OnLevelReached.Raise(levels[static_cast<size_t>(++_lastReachedLevelIndex)]);

    Tweens::Kill(*this);
    // Counts on from the number on display, so a gain during a running count causes no jump.
    // Double holds any int exactly, which float does not.
    Tweens::Value(double(_currentDisplayScore), double(_targetScore), countDuration,
                  [this](double shown) { ShowScore(RoundToInt(shown)); })
        .SetEase(Curve::EaseInOut())
        .SetTarget(*this);
    // Finishes a punch still running before the scale is read, so the new offset is not measured
    // from a half-way size.
    Tweens::Complete(GetNode());
    Tweens::PunchScale(GetNode(), mainPunchScale - GetNode().LocalScale(), 0.2f, 5, 0.5f);
}

void ScoreCounter::ShowProgress(const Progress& progress, bool animated) const {
    if (progressBarFill) {
        Tweens::Kill(*progressBarFill);
        const float fill = levels.empty() ? 0 : InverseLerp(0, float(progress.span), float(progress.earned));
        if (animated)
            Tweens::Fill(*progressBarFill, fill, countDuration).SetEase(fillEase);
        else
            progressBarFill->SetFillAmount(fill);
    }
    if (levelNumberText) levelNumberText->SetText(std::to_string(progress.level));
}

void ScoreCounter::ShowScore(int score) {
    _currentDisplayScore = score;
    if (scoreText) scoreText->SetText(FormatNumber(score, "N0"));
    ShowRatio(score);
}

void ScoreCounter::ShowRatio(int score) const {
    if (!progressRatioText || levels.empty()) return;
    const Progress progress = ProgressAt(score);
    progressRatioText->SetText(fmt::format("{}/{}", progress.earned, progress.span));
}

void ScoreCounter::FloatGain(int amount) const {
    if (!floatingScoreText) return;
    Node& node = floatingScoreText->GetNode();
    // A killed tween leaves the text wherever it was, so position, scale and alpha are all set
    // anew below.
    Tweens::Kill(node);
    const Vector3 rest = _floatingTextInitialPos;
    node.SetLocalPosition(rest);
    node.SetLocalScale(VectorZero);
    floatingScoreText->SetText(fmt::format("+{}", amount));
    floatingScoreText->SetAlpha(1);
    // The two scalings run one after the other for 0.6 s. The inserted tweens use absolute times:
    // the rise lasts from 0 to 0.8 s and the fade from 0.4 to 1 s.
    Tweens::Sequence()
        .SetTarget(node)
        .Append(Tweens::Scale(node, 1.5f, 0.25f).SetEase(Ease::OutBack))
        .Append(Tweens::Scale(node, 1.0f, 0.35f))
        .Insert(0, Tweens::LocalMoveY(node, rest.y + floatingMoveAmount, 0.8f).SetEase(Ease::OutCubic))
        .Insert(0.4f, Tweens::Fade(*floatingScoreText, 0, 0.6f).SetEase(Ease::InQuad));
}

} // namespace Vostrelin
