#pragma once

#include "engine/animation/Tween.h"
#include "engine/core/TimeSpan.h"
#include "engine/ui/Sprite.h"
#include "game/economy/rewards/SwagTypes.h"
#include "game/liveops/tasks/DailyTasksConfig.h"
#include "game/ui/popups/AnimatedPopupView.h"

namespace Engine {
class Button;
class Image;
class ScrollView;
class Text;
class UiRect;
} // namespace Engine

namespace Vostrelin {

class SwagBoxInfoBubble;
class SwagBoxInfoButton;
class SwagBoxService;

/// One task in the popup: icon, title, bar and label, its reward, and a claim button while it can be claimed.
class DailyTaskRowView final : public Component {
public:
    void Describe(Fields& f) override;

    void Bind(const Sprite& icon, const std::string& title, double amount, double target, const Sprite& rewardIcon,
              double rewardValue, bool claimed, bool claimable);
    void SetClaimAction(std::function<void()> action);
    /// The highlight fades into the plain row.
    Task<> PlayClaimFadeAsync(CancellationToken ct);
    /// Where the reward flies from.
    Ref<Node> RewardAnchor() const;
    /// At most two decimals below 1000, whole from there.
    static std::string Format(double value);

private:
    Ref<Node> _defaultRow;
    Ref<Node> _clickableRow;
    Ref<Image> _icon;
    Ref<Text> _title;
    Ref<Node> _progressRoot;
    Ref<Image> _progressFill;
    Ref<Text> _progressLabel;
    Ref<Node> _claimReward;
    Ref<Node> _rewardReceived;
    Ref<Image> _rewardIcon;
    Ref<Text> _rewardAmount;
    Ref<Button> _claimButton;
    Ref<Node> _claimedMark;
    Ref<Node> _progressMark;
    Ref<Node> _rays;
    float _claimFadeDuration = 0.25f;
    bool _fading = false;
};

/// The daily tasks popup's frame: the rows, the overall progress, the day box and the time left.
class DailyTasksPopupView final : public AnimatedPopupView {
public:
    void Describe(Fields& f) override;
    /// With an animator, plays "Open" from its first pose; without one, the template's own show animation.
    Task<> ShowAsync(CancellationToken ct) override;
    Task<> HideAsync(CancellationToken ct) override;

    Ref<UiRect> TasksRoot() const { return _tasksRoot; }
    const Template& RowPrefab() const { return _rowPrefab; }
    Ref<Image> BoxIcon() const { return _boxIcon; }
    Ref<Button> BoxButton() const { return _boxButton; }
    Ref<Button> ClaimRewardButton() const { return _overallClaimReward; }
    const DailyTaskVisualsConfig* Visuals() const { return _visuals.Get(); }

    void SetTimer(TimeSpan remaining);
    static std::string FormatTimer(TimeSpan remaining);
    static std::string FormatBoxAmount(double amount);
    void SetOverall(int completed, int total);
    /// Empty for the template's own picture.
    void SetBoxIcon(const Sprite& sprite);
    void SetBoxAmount(double amount);
    void SetBoxInfo(std::optional<SwagBoxType> boxType, const SwagBoxService& swagBoxService);
    /// Closes the box's bubble when it is open; false when it was not.
    bool CloseBoxInfo();
    void SetBoxClaimable(bool claimable);
    void SetDayRewardState(bool claimable, bool claimed);
    void SetLayoutEnabled(bool enabled);
    void RefreshScroll();
    void ResetScroll();
    /// Stops the list and holds it at its top.
    void PinScrollTop();
    void RebuildLayout();
    /// Fits the frame to the rows, up to its laid-out height, and lets the list scroll only when they do not fit.
    void UpdateScrollEnabled();

private:
    void OnCreate() override;

    Ref<UiRect> _frame;
    float _frameHeight = 0;
    Ref<UiRect> _tasksRoot;
    Ref<ScrollView> _tasksScroll;
    Template _rowPrefab;
    Ref<Node> _overallProgress;
    Ref<Image> _overallFill;
    Ref<Text> _overallLabel;
    Ref<Button> _overallClaimReward;
    Ref<Node> _overallRewardReceived;
    Ref<Text> _timerLabel;
    Ref<Image> _boxIcon;
    Ref<Text> _boxAmount;
    Ref<Button> _boxButton;
    Ref<Node> _boxCheckmark;
    Ref<SwagBoxInfoButton> _boxInfo;
    Ref<SwagBoxInfoBubble> _boxInfoBubble;
    Asset<DailyTaskVisualsConfig> _visuals;
    Sprite _defaultBoxIcon;
};

} // namespace Vostrelin
