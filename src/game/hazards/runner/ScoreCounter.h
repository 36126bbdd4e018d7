/*
 * Holds the real score apart from the displayed one, so that callers see a gain at once while the
 * text counts up to it. Other components read the level or subscribe to the events, and
 * GroundRunner holds the reference through which they find the counter.
 */
#pragma once

#include "engine/core/Ease.h"
#include "game/common/Game.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

/// The runner's score, its display, and the levels that it reaches.
class ScoreCounter final : public Component {
public:
    // `threshold` is a total score, not a gain since the previous level. PigGrowth applies the
    // other two as a multiple of the starting scale and as a blend shape weight.
    struct LevelSettings {
        int threshold = 0;
        float pigScaleMult = 1;
        float pigFatness = 0;

        void Describe(Fields& f);
    };

    Event<int> OnScoreChanged;
    Event<const LevelSettings&> OnLevelReached;

    void AddScore(int amount);
    int CurrentLevel() const { return _lastReachedLevelIndex + 1; }
    int Score() const { return _targetScore; }
    void Describe(Fields& f) override;

private:
    struct Progress {
        // `level` counts the thresholds reached; `earned` and `span` are measured from the
        // threshold below the step being shown.
        int level, earned, span;
    };

    void OnCreate() override;
    void Start() override;
    Progress ProgressAt(int score) const;
    void ShowProgress(const Progress& progress, bool animated) const;
    void ShowScore(int score);
    void ShowRatio(int score) const;
    void FloatGain(int amount) const;

    // Each of them may be missing.
    Ref<Text> scoreText;
    Ref<Image> progressBarFill;
    Ref<Text> levelNumberText;
    Ref<Text> progressRatioText;
    Ref<Text> floatingScoreText;
    float floatingMoveAmount = 50;
    std::vector<LevelSettings> levels; ///< In ascending order.
    float countDuration = 0.5f;
    Ease fillEase = Ease::OutQuad;
    Vector3 mainPunchScale{1.1f};

    int _targetScore = 0;
    int _currentDisplayScore = 0;
    int _lastReachedLevelIndex = -1; ///< none yet
    Vector3 _floatingTextInitialPos{0};
};

} // namespace Vostrelin
