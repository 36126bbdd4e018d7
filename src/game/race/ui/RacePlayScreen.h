#pragma once

#include "engine/animation/Tween.h"
#include "engine/ui/Sprite.h"
#include "game/ui/screens/ScreenView.h"

#include <map>

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

class RaceBarMarker;

/// The race's screen over the level while a round is flown: the race bar with a marker for every racer, the live
/// leaderboard under it, the round's clock, the speedometer and boost gauge, and one big label in the middle for the
/// crash, the flight's result, the finish time and the round's end. The race match owns it and drives it through
/// the calls below; between them it only animates. Its one touch is the leave button's.
class RacePlayScreen final : public ScreenView {
public:
    /// The race's way out for a finger, as Escape is for a keyboard: the match service asks before it leaves.
    Event<> LeaveClicked;

    static constexpr float FadeSeconds = 0.2f;
    static constexpr float MinArrowAngle = 135;
    static constexpr float MaxArrowAngle = -75;
    static constexpr float ArrowLerpSpeed = 10;
    static constexpr int WarningSeconds = 30;
    static constexpr int PulseSeconds = 10;
    static constexpr float TimerPulseScale = 0.3f;
    static constexpr float TimerPulseDuration = 0.4f;
    static constexpr float WastedFadeSeconds = 0.25f;
    static constexpr float WastedHoldSeconds = 1.25f;
    static constexpr float WastedSeconds = 1.75f;
    static constexpr float ResultSeconds = 2.0f;
    static constexpr int FallResultSizePercent = 36;
    static constexpr float AllLeftSeconds = 2.5f;
    static constexpr char AllLeftLabel[] = "ALL PLAYERS LEFT\nTHE BATTLE";
    /// The match waits this long on the label before the results.
    static constexpr float TimeIsOverSeconds = 1.5f;
    static constexpr char TimeIsOverLabel[] = "TIME IS OVER";
    static constexpr float TimeIsOverMaxWidth = 0.8f;
    static constexpr float TimeIsOverPopScale = 0.5f;
    static constexpr float TimeIsOverPopSeconds = 0.6f;
    static constexpr float FinishHoldSeconds = 2;

    /// One line of the live leaderboard.
    struct LeaderboardRow {
        std::string Nickname;
        bool Finished = false;
        float Seconds = 0;
        float Metres = 0;
        bool IsLocal = false;

        static LeaderboardRow Finisher(std::string nickname, float seconds, bool isLocal) {
            return {std::move(nickname), true, seconds, 0, isLocal};
        }
        static LeaderboardRow Flyer(std::string nickname, float metres, bool isLocal) {
            return {std::move(nickname), false, 0, metres, isLocal};
        }
    };

    /// "1:05" with the seconds rounded up, never below zero.
    static std::string TimerText(float secondsLeft);
    /// The leaderboard's lines, the local one in `highlight`.
    static std::string LeaderboardText(const std::vector<LeaderboardRow>& rows, Color highlight);
    /// The needle's angle for a speed, in degrees: 135 at rest, -75 at full speed.
    static float NeedleAngle(float speed, float maxSpeed);

    void SetTime(float secondsLeft);
    void SetSpeedometerShown(bool shown, float fadeSeconds);
    void SetSpeed(float speed, float maxSpeed);
    void SetBoost(float boost01);
    void SetLeaderboard(const std::vector<LeaderboardRow>& rows);
    void AddRacer(const std::string& id, const Sprite& avatar, bool isLocal);
    void SetProgress(const std::string& id, float progress);
    void FinishRacer(const std::string& id);
    void DropRacer(const std::string& id);
    void ShowWasted();
    void ShowFallResult(float metres, bool record);
    void ShowResult(float seconds, bool record);
    void ShowTimeIsOver();
    Task<> ShowAllLeftAsync(CancellationToken ct);
    void HideWasted();

    /// A racer's marker, for tests and the developer panel; none for an unknown id.
    Ref<RaceBarMarker> MarkerOf(const std::string& id) const;
    /// The timer's text as shown.
    std::string ShownTime() const;

    /// Shown by the race match, not by a state.
    Type StateType() const override { return Type::Of<RacePlayScreen>(); }
    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnShown() override;
    void Update() override;
    Task<> PlayEnterAsync(CancellationToken ct) override;
    Task<> PlayExitAsync(CancellationToken ct) override;

    void BuildLeaderboard();
    void CollectChrome();
    void FadeChrome(float alpha);
    void Saturate(float target, float duration, float delay);
    void PopLabel(const std::string& text, Color color);
    void ShowLabelAlone(const std::string& text);
    Task<> WastedSequenceAsync(int showing, CancellationToken ct);
    Task<> ResultSequenceAsync(int showing, CancellationToken ct);
    void PlaceLabel();
    float FlagPosition() const;
    void KeepLocalLast();
    Task<> RaiseAfterHoldAsync(std::string id, CancellationToken ct);

    Ref<Text> _timerText;
    Ref<Node> _timer;
    Color _warningColor{1, 0.35f, 0.3f, 1};
    Ref<Node> _markersRoot;
    Ref<RaceBarMarker> _markerTemplate;
    Ref<Image> _localFill;
    float _markerFollowSpeed = 8;
    Ref<Node> _finishFlag;
    Ref<Node> _raceBar;
    Vector2 _leaderboardOffset{-15, -25};
    float _leaderboardFontSize = 37;
    float _leaderboardAlpha = 0.7f;
    float _labelGap = 30;
    Ref<CanvasGroup> _wastedGroup;
    Ref<Text> _wastedText;
    Color _resultColor = Color::White;
    Color _recordColor{1, 0.84f, 0.29f, 1};
    Ref<Text> _speedText;
    Ref<Button> _leaveButton;
    std::vector<Ref<Node>> _speedArrows;
    std::vector<Ref<Image>> _boostImages;

    std::map<std::string, Ref<RaceBarMarker>> _markers;
    Ref<Text> _leaderboard;
    Ref<RaceBarMarker> _local;
    Color _timerColor = Color::White;
    int _shownSeconds = -1;
    std::string _wastedLabel;
    Color _wastedColor = Color::White;
    Vector2 _labelPosition{0};
    Vector2 _bandPosition{0};
    std::vector<Ref<CanvasGroup>> _chrome;
    bool _labelAlone = false;
    int _labelShow = 0;
    bool _drained = false;
    float _arrowAngle = MinArrowAngle;
    float _targetAngle = MinArrowAngle;
    int _shownSpeed = -1;
    Tween _labelFade;
    Tween _labelScale;
    Tween _groupFade;
    Tween _timerPulse;
    std::optional<CancellationSource> _wastedRun;
};

using LeaderboardRow = RacePlayScreen::LeaderboardRow;

} // namespace Vostrelin
