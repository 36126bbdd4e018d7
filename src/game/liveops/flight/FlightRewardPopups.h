#pragma once

#include "engine/animation/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/economy/rewards/IReward.h"
#include "game/economy/rewards/RewardGrant.h"
#include "game/liveops/flight/CurrencyRewardIcon.h"
#include "game/ui/popups/PopupController.h"

#include <functional>
#include <map>

namespace Engine {
class CanvasGroup;
}

namespace Vostrelin {

class AdService;
class CurrencyDisplay;
class CurrencyDisplayService;
class FlightRewardsService;
class IconService;
class RewardVisualizer;
class RewardsPopupItemView;
class RvButton;

/// The plain way to collect a full bar: the free rewards with a claim button, the video rewards with a video button.
/// It never closes by itself.
class FlightRewardPopupView final : public PopupView {
public:
    Ref<RewardVisualizer> ClaimRewards() const { return _claimRewards; }
    Ref<RewardVisualizer> RvRewards() const { return _rvRewards; }
    Ref<Button> ClaimButton() const { return _claimButton; }
    Ref<RvButton> VideoButton() const { return _rvButton; }
    const std::vector<CurrencyRewardIcon>& ClaimRewardIcons() const { return _claimRewardIcons; }
    const std::vector<CurrencyRewardIcon>& RvRewardIcons() const { return _rvRewardIcons; }
    void SetRvPanelActive(bool active);
    void SetClaimAvailable(bool available);
    void SetRvAvailable(bool available);
    /// The claim button, the video button and the close buttons at once.
    void SetButtonsInteractable(bool interactable);

    void Describe(Fields& f) override;

private:
    Ref<RewardVisualizer> _claimRewards;
    Ref<RewardVisualizer> _rvRewards;
    Ref<Button> _claimButton;
    Ref<Text> _claimLabel;
    Color _claimLabelNormal = Color(1, 1, 1, 1);
    Color _claimLabelDisabled = Color(125 / 255.0f, 126 / 255.0f, 128 / 255.0f, 1);
    Ref<RvButton> _rvButton;
    Ref<Node> _rvPanel;
    std::vector<CurrencyRewardIcon> _rvRewardIcons;
    std::vector<CurrencyRewardIcon> _claimRewardIcons;
};

class FlightRewardPopupController final : public PopupController {
private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    void RefreshButtons();
    void OnClaimClicked();
    Task<bool> ShowRvAsync();
    void OnRvFinished(bool rewarded);
    Task<> ClaimAsync(bool rv);
    void SetBusy(int change);

    Injected<FlightRewardsService> _service{*this};
    Injected<AdService> _ads{*this};
    int _busy = 0;
};

/// The animated popup's parts: the reward cells, the claimed slot and check mark, the multiplier badge, confetti,
/// the video button and the line that lets one leave.
class FlightRewardRevealPopupView final : public PopupView {
public:
    float FreeGrantDelay() const { return _freeGrantDelay; }
    float RvButtonAfterReward() const { return _rvButtonAfterReward; }
    float SkipDelay() const { return _skipDelay; }
    float AfterRvGrantDelay() const { return _afterRvGrantDelay; }
    const std::vector<Ref<CurrencyDisplay>>& CurrencyDisplays() const { return _currencyDisplays; }
    Ref<RvButton> VideoButton() const { return _rvButton; }
    Ref<Button> SkipButton() const { return _skipButton; }

    /// A reward's cell on a carrier of its own in the centre slot, moved by `offset`; a hidden one waits at scale 0
    /// for `BounceInAsync`.
    Ref<RewardsPopupItemView> SpawnItem(const Sprite& icon, const std::string& amount, float iconScale, bool hidden,
                                        Vector2 offset);
    /// Sizes the final amount and shows the first one small, before the count-up.
    void PrepareCountUp(const Ref<RewardsPopupItemView>& item, double from, double to);
    Task<> CountUpAsync(const Ref<RewardsPopupItemView>& item, double from, double to,
                        const std::function<std::string(double)>& format, CancellationToken ct);
    Task<> BounceInAsync(const Ref<RewardsPopupItemView>& item, CancellationToken ct);
    Task<> ShowBadgeAsync(const std::string& text, CancellationToken ct);
    void HideBadge();
    Task<> MoveToClaimedAsync(const Ref<RewardsPopupItemView>& item, CancellationToken ct);
    Task<> CheckAsync(const Ref<RewardsPopupItemView>& item, CancellationToken ct);
    /// The cell to the claimed slot, and then its check mark.
    Task<> SettleClaimedAsync(Ref<RewardsPopupItemView> item, CancellationToken ct);
    void PlayConfetti();
    Task<> CrossfadeMainLineAsync(std::string text, CancellationToken ct);
    static void SetLine(Text* label, const std::string& text);
    void SetLines(const std::string& main, const std::string& additional);
    /// Brings the popup's own counters in; done at once when the template gives no animation for them.
    Task<> CurrenciesInAsync(CancellationToken ct);
    Task<> ShowRvButtonAsync(CancellationToken ct);
    void HideRvButton();
    Task<> ShowSkipAsync(std::string text, CancellationToken ct);
    void HideSkip();
    void SetSkipInteractable(bool on);
    static void SetGroup(CanvasGroup* group, bool on);

    Task<> HideAsync(CancellationToken ct) override;
    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void OnDestroy() override;
    Task<> FadeConfettiAsync();
    void StartPulse();
    void StopPulse();
    /// The carrier a cell of this popup sits on; none for another cell or once either is gone.
    Node* Carrier(const Ref<RewardsPopupItemView>& item) const;

    Template _itemPrefab;
    std::vector<Ref<CurrencyDisplay>> _currencyDisplays;
    std::shared_ptr<IAnimation> _currenciesAnimation;
    Ref<Text> _mainLine;
    Ref<Text> _additionalLine;
    std::vector<Ref<Node>> _confetti;
    Ref<Node> _centerSlot;
    Ref<Node> _claimedSlot;
    Ref<Node> _checkMark;
    Ref<RvButton> _rvButton;
    Ref<CanvasGroup> _rvButtonGroup;
    Ref<Node> _badge;
    Ref<Text> _badgeText;
    Ref<Button> _skipButton;
    Ref<CanvasGroup> _skipGroup;
    Ref<Text> _skipLabel;

    float _confettiFadeDelay = 1.5f;
    float _confettiFade = 0.4f;
    float _claimedScale = 0.5f;
    float _rvScale = 1.084f;
    float _rvButtonPulse = 1.06f;
    float _rvButtonPulseDuration = 0.55f;
    float _badgeShow = 0.35f;
    float _countUpDuration = 0.8f;
    float _countUpStartSize = 0.7f; ///< of the final size, 0.1 to 1
    float _skipFade = 0.25f;
    float _freeGrantDelay = 0.3f;
    float _moveDuration = 0.45f;
    float _rvBounceScale = 1.1f;
    float _rvBounceUp = 0.25f;
    float _rvBounceSettle = 0.15f;
    float _rvButtonAfterReward = 0.3f;
    float _rvButtonShow = 0.25f;
    float _skipDelay = 2;
    float _afterRvGrantDelay = 0.6f;
    float _lineFadeOut = 0.2f;
    float _lineFadeIn = 0.2f;
    float _hideFade = 0.25f;

    std::map<const RewardsPopupItemView*, Ref<Node>> _carriers;
    Tween _rvPulse;
    Vector3 _badgeScale{1};
    Vector2 _checkPosition;
    Vector2 _checkSize;
    float _countUpEndSize = 0;
};

/// The animated way to collect a full bar: the free reward is shown and paid; a video reward bounces in with how
/// many times more it gives, and the video button waits, with a line to leave without it after a while. Whatever
/// the player does, the free part is paid, at the latest as the popup closes.
class FlightRewardRevealPopupController final : public PopupController {
public:
    static constexpr char Title[] = "Milestone Reached";
    static constexpr char BonusTitle[] = "Flight Milestone Additional Bonus";
    static constexpr char SkipText[] = "Tap to miss";
    static constexpr char ContinueText[] = "Tap to continue";

    /// How many times the video gives the free reward; only for one reward of one currency on each side.
    static std::optional<float> RvMultiplier(const RewardList& free, const RewardList& rv);
    static std::string FormatMultiplier(float multiplier);
    static std::string Amount(const IReward& reward);
    static bool IsSingleBox(const IReward& reward);
    /// Coins, rubies and the like fly to the counters; nitro and everything else are shown by their own flows.
    static bool FliesNow(const RewardList& rewards);

    void Describe(Fields& f) override;

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnPostShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    Task<> RunAsync(CancellationToken ct);
    Task<> GrantFreeAsync();
    Task<> GrantRvAsync(CancellationToken ct);
    Task<> PlayRvGrantAsync(CancellationToken ct);
    /// Flies the paid video part, once, from `spawn`; nothing when none waits.
    Task<> FlyRvPaid(std::optional<Vector3> spawn);
    Task<> GrantOnCloseAsync();
    Task<> ShowSkipAsync(std::string text, CancellationToken ct);
    Task<bool> ShowRvAsync();
    void OnRvFinished(bool rewarded);
    void OnSkipClicked();
    void SpawnCell(bool rv, const IReward& reward, bool hidden);
    void SetBusy(int change);
    std::optional<Vector3> CellPosition(bool rv) const;
    FlightRewardRevealPopupView& View() const { return GetView<FlightRewardRevealPopupView>(); }

    Injected<FlightRewardsService> _service{*this};
    Injected<AdService> _ads{*this};
    Injected<CurrencyDisplayService> _displays{*this};
    Injected<IconService> _icons{*this};

    float _rubyIconScale = 0.65f;
    float _coinsIconScale = 0.85f;
    RewardList _free;
    RewardList _rv;
    std::array<Ref<RewardsPopupItemView>, 2> _cells;
    std::optional<float> _rvMultiplier;
    bool _currenciesShown = false;
    bool _skipShown = false;
    bool _rvTaken = false;
    bool _rvDeferred = false;
    /// The video's part, paid as the video or its Skipit ended, still to fly from its cell.
    std::optional<AppliedRewards> _rvPaid;
    int _busy = 0;
};

} // namespace Vostrelin
