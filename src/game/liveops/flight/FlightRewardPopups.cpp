/*
 * Runs two popups that hand out a flight's free reward and its video reward: a plain one with a
 * panel and a button for each, and an animated one that reveals them in sequence. The controllers
 * ask the rewards service what can be claimed and pay through it, while the views own the nodes
 * and the tweens. The animated controller fills its cells in OnShow, starts the sequence in
 * OnPostShow, and in OnHide settles what was left for the close. Both controllers count running
 * claims and videos, and the popup can be closed by its controls while that count is zero.
 */
#include "game/liveops/flight/FlightRewardPopups.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/audio/Audio.h"
#include "engine/core/NumberFormat.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"
#include "game/ads/AdService.h"
#include "game/ads/banner/BannerFit.h"
#include "game/common/text/PriceFormatterUtility.h"
#include "game/economy/display/CurrencyDisplay.h"
#include "game/economy/display/CurrencyDisplayService.h"
#include "game/economy/rewards/RewardResolver.h"
#include "game/economy/rewards/RewardVisualizer.h"
#include "game/economy/rewards/Rewards.h"
#include "game/economy/rewards/RvButton.h"
#include "game/economy/rewards/popup/RewardsPopupItemView.h"
#include "game/liveops/flight/FlightRewardsService.h"
#include "game/ui/icons/IconService.h"

#include <cctype>
#include <cmath>
#include <set>

namespace Vostrelin {

REGISTER_COMPONENT(FlightRewardPopupView);
REGISTER_COMPONENT(FlightRewardPopupController);
REGISTER_COMPONENT(FlightRewardRevealPopupView);
REGISTER_COMPONENT(FlightRewardRevealPopupController);

namespace {

constexpr float ContinueDelay = 0.4f;
constexpr float SingleBoxScale = 1.15f;
constexpr Vector2 SingleBoxOffset{0, -30};
constexpr float CheckPop = 0.25f;
constexpr float BadgeHide = 0.15f;
constexpr float BadgeOvershoot = 2.5f;
constexpr float ButtonShowFrom = 0.6f;

// Tells the rewards that are paid while the animated popup is open from those that wait for its
// close. Nitro, though a currency, counts with the boxes and skins here.
bool Flies(const IReward& reward) {
    const CurrencyReward* currency = reward.As<CurrencyReward>();
    return currency && currency->Currency != Currency::Nitro;
}

std::optional<Vector3> PositionOf(const Ref<Node>& node) {
    return node ? std::optional(node->Position()) : std::nullopt;
}

// Overrides are keyed by the currency's enum name, so of two entries for one currency the later
// wins. An entry without a picture adds no override, and the entry's Scale is not used.
RewardsVisualizationSettings BuildIconSettings(const std::vector<CurrencyRewardIcon>& icons) {
    RewardsVisualizationSettings settings{.Tier = IconTier::Single};
    for (const CurrencyRewardIcon& entry : icons)
        if (entry.Icon) settings.Overrides[std::string(EnumName(entry.Currency))].Icon = entry.Icon;
    return settings;
}

} // namespace

// The plain popup

void FlightRewardPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f.Optional("_claimRewards", _claimRewards);
    f.Optional("_rvRewards", _rvRewards);
    f.Optional("_claimButton", _claimButton);
    f.Optional("_claimLabel", _claimLabel);
    f.Optional("_claimLabelNormal", _claimLabelNormal);
    f.Optional("_claimLabelDisabled", _claimLabelDisabled);
    f.Optional("_rvButton", _rvButton);
    f.Optional("_rvPanel", _rvPanel);
    f.Optional("_rvRewardIcons", _rvRewardIcons);
    f.Optional("_claimRewardIcons", _claimRewardIcons);
}

void FlightRewardPopupView::SetRvPanelActive(bool active) {
    if (_rvPanel) _rvPanel->SetActive(active);
}

// The label's colour is set by hand beside the button's state, so both have to change together.
void FlightRewardPopupView::SetClaimAvailable(bool available) {
    if (_claimButton) _claimButton->SetInteractable(available);
    if (_claimLabel) _claimLabel->SetColor(available ? _claimLabelNormal : _claimLabelDisabled);
}

void FlightRewardPopupView::SetRvAvailable(bool available) {
    if (_rvButton) _rvButton->SetForcedDisabled(!available);
}

void FlightRewardPopupView::SetButtonsInteractable(bool interactable) {
    if (_claimButton) _claimButton->SetInteractable(interactable);
    if (_rvButton) _rvButton->Button().SetInteractable(interactable);
    SetCloseInteractable(interactable);
}

// HasRv is asked once and the answer used throughout, so that the panel, its rewards and the
// button's callbacks agree. The free part is filled only when there is something to show; the
// button state comes last, from the service.
Task<> FlightRewardPopupController::OnShow(CancellationToken) {
    FlightRewardPopupView& view = GetView<FlightRewardPopupView>();
    if (const RewardList free = _service->CurrentRewards(false); !free.empty() && view.ClaimRewards())
        view.ClaimRewards()->Setup(free, BuildIconSettings(view.ClaimRewardIcons()));
    const bool hasRv = _service->HasRv();
    view.SetRvPanelActive(hasRv);
    if (hasRv && view.RvRewards())
        view.RvRewards()->Setup(_service->CurrentRewards(true), BuildIconSettings(view.RvRewardIcons()));
    if (view.ClaimButton()) view.ClaimButton()->clicked.Subscribe(this, &FlightRewardPopupController::OnClaimClicked);
    if (hasRv && view.VideoButton()) {
        // Two callbacks with separate jobs: this one hears whether the video was rewarded and
        // claims, while the click override below plays the video and holds the popup open
        // meanwhile.
        view.VideoButton()->Setup(RVPlacement::FlightRewards, [this](bool rewarded) { OnRvFinished(rewarded); });
        view.VideoButton()->SetClickOverride([this] { return ShowRvAsync(); });
    }
    RefreshButtons();
    return {};
}

Task<> FlightRewardPopupController::OnHide(CancellationToken) {
    FlightRewardPopupView& view = GetView<FlightRewardPopupView>();
    if (view.ClaimButton()) view.ClaimButton()->clicked.Unsubscribe(this);
    // The override captures this controller, so an empty one takes its place when the popup hides.
    if (view.VideoButton()) view.VideoButton()->SetClickOverride({});
    return {};
}

// Availability is read afresh from the service and not tracked here, so this can be called at any
// time after the view exists.
void FlightRewardPopupController::RefreshButtons() {
    FlightRewardPopupView& view = GetView<FlightRewardPopupView>();
    view.SetClaimAvailable(_service->CanClaim(false));
    view.SetRvAvailable(_service->CanClaim(true));
}

// The button goes dark before the claim starts, so a second press does not start another one.
// After a successful claim RefreshButtons sets it again from the service.
void FlightRewardPopupController::OnClaimClicked() {
    if (IsClosing() || !_service->CanClaim(false)) return;
    GetView<FlightRewardPopupView>().SetClaimAvailable(false);
    ClaimAsync(false).Forget();
}

// Holds the busy count for the length of the claim and gives the service the place of the matching
// reward panel to start from, or no place when the view has no such panel. Settled turns a failure
// into a value, so the steps after the wait run in a fixed order.
Task<> FlightRewardPopupController::ClaimAsync(bool rv) {
    SetBusy(1);
    FlightRewardPopupView& view = GetView<FlightRewardPopupView>();
    const Ref<RewardVisualizer> origin = rv ? view.RvRewards() : view.ClaimRewards();
    const Outcome<bool> claimed =
        co_await _service->Claim(rv, {}, origin ? PositionOf(Ref<Node>(&origin->GetNode())) : std::nullopt).Settled();
    // The popup may be destroyed during the wait. What follows uses the view, so it must not run
    // then.
    if (DestroyToken().IsCancelled()) co_return;
    SetBusy(-1);
    // Rethrown only after the busy count has been given back; the other way round, a failed claim
    // would leave the popup locked against closing.
    if (claimed.Failed()) std::rethrow_exception(claimed.Error());
    RefreshButtons();
}

Task<bool> FlightRewardPopupController::ShowRvAsync() {
    if (IsClosing()) co_return false;
    SetBusy(1);
    // Gives the count back on a normal return and on a throw alike, so a failed video does not
    // keep the close controls locked.
    const ScopeExit done([this] { SetBusy(-1); });
    co_return co_await _ads->ShowRvAsync(RVPlacement::FlightRewards);
}

void FlightRewardPopupController::OnRvFinished(bool rewarded) {
    if (!rewarded || !_service->CanClaim(true)) return;
    GetView<FlightRewardPopupView>().SetRvAvailable(false);
    ClaimAsync(true).Forget();
}

// A count and not a flag, because a video and a claim can overlap: with both running it is 2, the
// first to end leaves 1 and the popup stays locked, the second leaves 0 and unlocks it. Each +1
// needs its -1.
void FlightRewardPopupController::SetBusy(int change) {
    _busy += change;
    PopupView& view = GetView<PopupView>();
    view.SetCloseEnabled(_busy == 0);
    view.SetCloseInteractable(_busy == 0);
}

// The animated popup's view

void FlightRewardRevealPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    // This prefab and the centre slot are read as plain fields because SpawnItem uses them without
    // a null check. The nodes read through Optional are tested before use.
    f("_itemPrefab", _itemPrefab);
    f.Optional("_currencyDisplays", _currencyDisplays);
    f.Optional("_currenciesAnimation", _currenciesAnimation);
    f.Optional("_mainLine", _mainLine);
    f.Optional("_additionalLine", _additionalLine);
    f.Optional("_confetti", _confetti);
    f("_centerSlot", _centerSlot);
    f.Optional("_claimedSlot", _claimedSlot);
    f.Optional("_checkMark", _checkMark);
    f.Optional("_rvButton", _rvButton);
    f.Optional("_rvButtonGroup", _rvButtonGroup);
    f.Optional("_badge", _badge);
    f.Optional("_badgeText", _badgeText);
    f.Optional("_skipButton", _skipButton);
    f.Optional("_skipGroup", _skipGroup);
    f.Optional("_skipLabel", _skipLabel);
    f.Optional("_confettiFadeDelay", _confettiFadeDelay);
    f.Optional("_confettiFade", _confettiFade);
    f.Optional("_claimedScale", _claimedScale);
    f.Optional("_rvScale", _rvScale);
    f.Optional("_rvButtonPulse", _rvButtonPulse);
    f.Optional("_rvButtonPulseDuration", _rvButtonPulseDuration);
    f.Optional("_badgeShow", _badgeShow);
    f.Optional("_countUpDuration", _countUpDuration);
    f.Optional("_countUpStartSize", _countUpStartSize);
    f.Optional("_skipFade", _skipFade);
    f.Optional("_freeGrantDelay", _freeGrantDelay);
    f.Optional("_moveDuration", _moveDuration);
    f.Optional("_rvBounceScale", _rvBounceScale);
    f.Optional("_rvBounceUp", _rvBounceUp);
    f.Optional("_rvBounceSettle", _rvBounceSettle);
    f.Optional("_rvButtonAfterReward", _rvButtonAfterReward);
    f.Optional("_rvButtonShow", _rvButtonShow);
    f.Optional("_skipDelay", _skipDelay);
    f.Optional("_afterRvGrantDelay", _afterRvGrantDelay);
    f.Optional("_lineFadeOut", _lineFadeOut);
    f.Optional("_lineFadeIn", _lineFadeIn);
    f.Optional("_hideFade", _hideFade);
    // The start size is a share of the final one. Above 1 the amount would shrink while it counts
    // up, and near 0 it could not be read: 0.05 becomes 0.1, and 1.5 becomes 1.
    if (f.IsReading()) _countUpStartSize = Clamp(_countUpStartSize, 0.1f, 1.0f);
}

// Puts the parts that appear later into their hidden state. What the layout gave the badge and the
// check mark is recorded first, because the animations overwrite it.
void FlightRewardRevealPopupView::OnCreate() {
    PopupView::OnCreate();
    if (_currenciesAnimation) _currenciesAnimation->Initialize(GetNode());
    SetGroup(_rvButtonGroup.Get(), false);
    // The popup's own group takes no presses; the video button must.
    if (_rvButtonGroup) _rvButtonGroup->ignoreParentGroups = true;
    SetGroup(_skipGroup.Get(), false);
    if (_badge) {
        // ShowBadgeAsync sets the scale to 0 and grows back to this value, so it must be taken
        // before the first show.
        _badgeScale = _badge->LocalScale();
        _badge->SetActive(false);
    }
    if (_checkMark) {
        const UiRect& rect = _checkMark->GetOrAdd<UiRect>();
        // CheckAsync works out its layout from these two values, after moving the mark to another
        // parent.
        _checkPosition = rect.AnchoredPosition();
        _checkSize = rect.SizeDelta();
        _checkMark->SetActive(false);
    }
}

void FlightRewardRevealPopupView::OnDestroy() {
    StopPulse();
}

// Presses on the video button are cut off at once, while the fades run side by side and the task
// ends when both are done.
Task<> FlightRewardRevealPopupView::HideAsync(CancellationToken ct) {
    StopPulse();
    std::vector<Task<>> fades;
    if (CanvasGroup* own = GetNode().Get<CanvasGroup>())
        fades.push_back(Tweens::Fade(*own, 0, _hideFade).SetLink(GetNode()).Await(ct));
    if (_rvButtonGroup) {
        _rvButtonGroup->SetInteractable(false);
        _rvButtonGroup->SetBlocksRaycasts(false);
        // This group ignores its parent groups, so the popup's own fade would leave the button
        // fully visible. It gets a fade of its own over the same time.
        fades.push_back(Tweens::Fade(*_rvButtonGroup, 0, _hideFade).SetLink(_rvButtonGroup->GetNode()).Await(ct));
    }
    co_await WhenAll(std::move(fades));
}

// Transparency alone would leave an unseen group taking presses, so the three settings switch
// together. Callers that fade a group in switch it on here and then put its alpha back to 0.
void FlightRewardRevealPopupView::SetGroup(CanvasGroup* group, bool on) {
    if (!group) return;
    group->SetAlpha(on ? 1 : 0);
    group->SetInteractable(on);
    group->SetBlocksRaycasts(on);
}

// Wraps the cell in a carrier node as large as the centre slot. The moves and scales of this view
// act on the carrier, and the cell's own node is left to the cell's animations.
Ref<RewardsPopupItemView> FlightRewardRevealPopupView::SpawnItem(const Sprite& icon, const std::string& amount,
                                                                 float iconScale, bool hidden, Vector2 offset) {
    Node& slot = *_centerSlot;
    const Ref<Node> carrier = Node::Create("RewardCarrier", slot);
    carrier->SetLayer(slot.Layer());
    UiRect& rect = carrier->Add<UiRect>();
    rect.SetPivot(Vector2(0.5f));
    rect.SetAnchors(Vector2(0.5f), Vector2(0.5f));
    rect.SetAnchoredPosition(offset);
    rect.SetSizeDelta(UiRect::Of(slot).Size());
    // A hidden cell is scaled to nothing but stays active, so its amount can be measured and set
    // before BounceInAsync grows it.
    carrier->SetLocalScale(Vector3(hidden ? 0.0f : 1.0f));

    const Ref<RewardsPopupItemView> cell = Services()->Instantiate<RewardsPopupItemView>(_itemPrefab, carrier);
    cell->GetNode().SetLocalPosition(Vector3(0));
    cell->KeepAmountOnOneLine();
    cell->Setup(icon, amount, iconScale);
    _carriers[cell.Get()] = carrier;
    return cell;
}

// Gives null for an empty item or one that SpawnItem did not make. The animations that use it end
// at once on null.
Node* FlightRewardRevealPopupView::Carrier(const Ref<RewardsPopupItemView>& item) const {
    if (!item) return nullptr;
    const auto found = _carriers.find(item.Get());
    return found != _carriers.end() ? found->second.Get() : nullptr;
}

// Must run before CountUpAsync, which takes its end size from here. The size is fitted to the
// final amount, so the growing number has room from the start: an end size of 40 and a start share
// of 0.6 show the first amount at 24.
void FlightRewardRevealPopupView::PrepareCountUp(const Ref<RewardsPopupItemView>& item, double from, double to) {
    if (!item) return;
    _countUpEndSize = item->FitAmountSize(PriceFormatterUtility::ToKiloFormat(to));
    item->SetAmount(PriceFormatterUtility::ToKiloFormat(from), _countUpEndSize * _countUpStartSize);
}

// The amount grows as it counts, from the start size to the one that fits the final amount.
Task<> FlightRewardRevealPopupView::CountUpAsync(const Ref<RewardsPopupItemView>& item, double from, double to,
                                                 const std::function<std::string(double)>& format,
                                                 CancellationToken ct) {
    if (!item) co_return;
    // The parameter refers to the caller's Ref. This copy is what the tween holds and tests on
    // each step, and what the line after the wait uses.
    const Ref<RewardsPopupItemView> cell = item;
    const float end = _countUpEndSize;
    const float start = end * _countUpStartSize;
    co_await Tweens::Value(0.0f, 1.0f, _countUpDuration,
                           [cell, format, from, to, start, end](float p) {
                               if (!cell) return;
                               // Amount and size follow the same eased progress: counting from 100
                               // to 300 with sizes 24 to 40, a progress of 0.5 shows 200 at size
                               // 32.
                               cell->SetAmount(format(from + (to - from) * p), start + Clamp01(p) * (end - start));
                           })
        .SetEase(Ease::OutCubic)
        .SetLink(cell->GetNode())
        .Await(ct);
    // Written from the target itself, so the count ends on the exact amount whatever the last
    // tween step gave.
    cell->FitAmount(format(to), end);
}

Task<> FlightRewardRevealPopupView::BounceInAsync(const Ref<RewardsPopupItemView>& item, CancellationToken ct) {
    Node* const carrier = Carrier(item);
    if (!carrier) co_return;
    Node& slot = *carrier;
    slot.SetLocalScale(Vector3(0));
    item->PlayShowAsync().Forget();
    co_await Tweens::Sequence()
        .Append(Tweens::Scale(slot, _rvScale * _rvBounceScale, _rvBounceUp).SetEase(Ease::OutQuad))
        .Append(Tweens::Scale(slot, _rvScale, _rvBounceSettle).SetEase(Ease::InOutSine))
        .SetLink(slot)
        .Await(ct);
}

Task<> FlightRewardRevealPopupView::ShowBadgeAsync(const std::string& text, CancellationToken ct) {
    if (!_badge) co_return;
    if (_badgeText) _badgeText->SetText(text);
    _badge->SetActive(true);
    _badge->SetLocalScale(Vector3(0));
    co_await Tweens::Scale(*_badge, _badgeScale, _badgeShow)
        .SetEase(Ease::OutBack, BadgeOvershoot)
        .SetLink(*_badge)
        .Await(ct);
}

// Does nothing when the badge was not shown, as happens without a multiplier. The callback holds a
// plain reference to the badge, so the tween is linked to that same node.
void FlightRewardRevealPopupView::HideBadge() {
    if (!_badge || !_badge->IsActiveSelf()) return;
    Node& badge = *_badge;
    Tweens::Scale(badge, 0.0f, BadgeHide)
        .SetEase(Ease::InBack)
        .OnComplete([&badge] { badge.SetActive(false); })
        .SetLink(badge);
}

// Move and scale share one duration and one ease, so the cell lands at the moment it reaches its
// claimed size. Without a claimed slot it stays where it is.
Task<> FlightRewardRevealPopupView::MoveToClaimedAsync(const Ref<RewardsPopupItemView>& item, CancellationToken ct) {
    Node* const carrier = Carrier(item);
    if (!carrier || !_claimedSlot) co_return;
    Node& slot = *carrier;
    co_await WhenAll(
        {Tweens::Move(slot, _claimedSlot->Position(), _moveDuration).SetEase(Ease::InOutCubic).SetLink(slot).Await(ct),
         Tweens::Scale(slot, _claimedScale, _moveDuration).SetEase(Ease::InOutCubic).SetLink(slot).Await(ct)});
}

// RunAsync does not wait for this task, so the Ref is taken by value: it is needed again after the
// move. The check mark comes second because it is laid out for a cell at its claimed scale.
Task<> FlightRewardRevealPopupView::SettleClaimedAsync(Ref<RewardsPopupItemView> item, CancellationToken ct) {
    co_await MoveToClaimedAsync(item, ct);
    co_await CheckAsync(item, ct);
}

Task<> FlightRewardRevealPopupView::CheckAsync(const Ref<RewardsPopupItemView>& item, CancellationToken ct) {
    Node* const carrier = Carrier(item);
    if (!_checkMark || !carrier) co_return;
    Node& check = *_checkMark;
    check.SetParent(carrier, Keep::LocalPose);
    // Laid out at the claimed slot's scale: on the shrunken cell it keeps its size and place.
    const float scale = _claimedScale > 0 ? _claimedScale : 1;
    UiRect& rect = check.GetOrAdd<UiRect>();
    rect.SetAnchors(Vector2(0.5f), Vector2(0.5f));
    // Dividing by the claimed scale cancels the carrier's shrinking. At a scale of 0.5, a mark of
    // size 40 placed 10 from the centre gets size 80 and offset 20, which the carrier draws as 40
    // and 10. A scale of 0 or less is replaced by 1, so there is no division by zero.
    rect.SetAnchoredPosition(_checkPosition / scale);
    rect.SetSizeDelta(_checkSize / scale);
    check.SetAsLastSibling();
    check.SetActive(true);
    check.SetLocalScale(Vector3(0));
    co_await Tweens::Scale(check, 1.0f, CheckPop).SetEase(Ease::OutBack).SetLink(check).Await(ct);
}

void FlightRewardRevealPopupView::PlayConfetti() {
    Audio::Play("Reward");
    for (const Ref<Node>& confetti : _confetti) {
        if (!confetti) continue;
        confetti->SetActive(true);
        if (ParticleSystem* particles = confetti->Get<ParticleSystem>()) {
            // FadeConfettiAsync takes the opacity down to 0, so a new burst has to start by
            // raising it.
            particles->material.opacity = 1;
            particles->Play();
        }
    }
    FadeConfettiAsync().Forget();
}

// Runs unawaited, hence its own destroy token. The tween keeps a list of Refs and tests each on
// every step, since an emitter may go before the fade ends; afterwards the emitters are stopped
// and their nodes switched off.
Task<> FlightRewardRevealPopupView::FadeConfettiAsync() {
    const CancellationToken ct = DestroyToken();
    co_await Delay(_confettiFadeDelay, ct);
    std::vector<Ref<ParticleSystem>> emitters;
    for (const Ref<Node>& confetti : _confetti)
        if (ParticleSystem* particles = confetti ? confetti->Get<ParticleSystem>() : nullptr)
            emitters.emplace_back(particles);
    co_await Tweens::Value(1.0f, 0.0f, _confettiFade,
                           [emitters](float alpha) {
                               for (const Ref<ParticleSystem>& particles : emitters)
                                   if (particles) particles->material.opacity = alpha;
                           })
        .SetLink(GetNode())
        .Await(ct);
    for (const Ref<Node>& confetti : _confetti) {
        if (!confetti) continue;
        if (ParticleSystem* particles = confetti->Get<ParticleSystem>()) particles->Stop();
        confetti->SetActive(false);
    }
}

// One label does both texts: the new one is set while the line is invisible. The node is activated
// as well, because SetLine switches it off for an empty text. The text is taken by value since the
// caller does not wait.
Task<> FlightRewardRevealPopupView::CrossfadeMainLineAsync(std::string text, CancellationToken ct) {
    if (!_mainLine) co_return;
    Text& line = *_mainLine;
    co_await Tweens::Fade(line, 0, _lineFadeOut).SetLink(line.GetNode()).Await(ct);
    line.SetText(text);
    line.GetNode().SetActive(true);
    co_await Tweens::Fade(line, 1, _lineFadeIn).SetLink(line.GetNode()).Await(ct);
}

void FlightRewardRevealPopupView::SetLine(Text* label, const std::string& text) {
    if (!label) return;
    label->SetText(text);
    label->GetNode().SetActive(!text.empty());
}

void FlightRewardRevealPopupView::SetLines(const std::string& main, const std::string& additional) {
    SetLine(_mainLine.Get(), main);
    SetLine(_additionalLine.Get(), additional);
}

Task<> FlightRewardRevealPopupView::CurrenciesInAsync(CancellationToken ct) {
    if (_currenciesAnimation) co_await _currenciesAnimation->Forward(ct);
}

Task<> FlightRewardRevealPopupView::ShowRvButtonAsync(CancellationToken ct) {
    if (!_rvButtonGroup) co_return;
    Node& node = _rvButtonGroup->GetNode();
    node.SetLocalScale(Vector3(ButtonShowFrom));
    SetGroup(_rvButtonGroup.Get(), true);
    // SetGroup has just made the group fully visible, so the alpha returns to 0 for the fade. The
    // button takes presses from the start of the fade; the pulse waits until the growth is over.
    _rvButtonGroup->SetAlpha(0);
    co_await WhenAll({Tweens::Fade(*_rvButtonGroup, 1, _rvButtonShow * ButtonShowFrom).SetLink(node).Await(ct),
                      Tweens::Scale(node, 1.0f, _rvButtonShow).SetEase(Ease::OutBack).SetLink(node).Await(ct)});
    StartPulse();
}

void FlightRewardRevealPopupView::StartPulse() {
    // A factor of 1 or less, or no duration, means no pulse. A factor of 1.05 swings each face
    // between 1 and 1.05 until StopPulse ends it.
    if (!_rvButton || _rvButtonPulse <= 1 || _rvButtonPulseDuration <= 0) return;
    // The handle is overwritten below, so an earlier endless loop must be killed while it can
    // still be reached.
    StopPulse();
    // Each face of the button pulses, all on one time line.
    Node& button = _rvButton->GetNode();
    TweenSequence pulse = Tweens::Sequence();
    for (const Ref<Node>& face : button.Children()) {
        // A pulse stopped midway may leave a face enlarged; starting from 1 keeps the swing from
        // growing with each restart.
        face->SetLocalScale(Vector3(1));
        pulse.Insert(0, Tweens::Scale(*face, _rvButtonPulse, _rvButtonPulseDuration).SetEase(Ease::InOutSine));
    }
    _rvPulse = pulse.SetLoops(-1, LoopType::Yoyo).SetLink(button);
}

void FlightRewardRevealPopupView::StopPulse() {
    _rvPulse.Kill();
}

void FlightRewardRevealPopupView::HideRvButton() {
    StopPulse();
    SetGroup(_rvButtonGroup.Get(), false);
}

Task<> FlightRewardRevealPopupView::ShowSkipAsync(std::string text, CancellationToken ct) {
    if (!_skipGroup) co_return;
    if (_skipLabel) {
        _skipLabel->SetText(text);
        // The scale goes back to 1 before the refit, so that a fit made for an earlier text does
        // not carry over to this one.
        _skipLabel->GetNode().SetLocalScale(Vector3(1));
        if (BannerFit* fit = _skipLabel->GetNode().Get<BannerFit>()) fit->Refit();
    }
    SetGroup(_skipGroup.Get(), true);
    _skipGroup->SetAlpha(0);
    co_await Tweens::Fade(*_skipGroup, 1, _skipFade).SetEase(Ease::OutSine).SetLink(_skipGroup->GetNode()).Await(ct);
}

void FlightRewardRevealPopupView::HideSkip() {
    SetGroup(_skipGroup.Get(), false);
}

// Acts on the button alone, while ShowSkipAsync and HideSkip switch the group around it. This lets
// SetBusy lock the button without changing how it fades.
void FlightRewardRevealPopupView::SetSkipInteractable(bool on) {
    if (_skipButton) _skipButton->SetInteractable(on);
}

// The animated popup's script

void FlightRewardRevealPopupController::Describe(Fields& f) {
    PopupController::Describe(f);
    f.Optional("_rubyIconScale", _rubyIconScale);
    f.Optional("_coinsIconScale", _coinsIconScale);
}

// Gives a factor only when both parts are a single reward of the same currency and the video's is
// larger: 100 and 250 give 2.5, while 100 and 100 give none. The test for a positive free amount
// also rules out a division by zero.
std::optional<float> FlightRewardRevealPopupController::RvMultiplier(const RewardList& free, const RewardList& rv) {
    if (free.size() != 1 || rv.size() != 1 || !free[0] || !rv[0]) return std::nullopt;
    const CurrencyReward* a = free[0]->As<CurrencyReward>();
    const CurrencyReward* b = rv[0]->As<CurrencyReward>();
    if (!a || !b || a->Currency != b->Currency || a->Amount <= 0 || a->Amount >= b->Amount) return std::nullopt;
    return static_cast<float>(b->Amount / a->Amount);
}

// A multiplier of 2.25 becomes 22.5, goes to the even 22 and reads x2.2; a whole 3 reads x3.
std::string FlightRewardRevealPopupController::FormatMultiplier(float multiplier) {
    // To tenths, half to even, before the picture rounds.
    return "x" + FormatNumber(std::nearbyint(static_cast<double>(multiplier) * 10) / 10, "0.#");
}

// A currency shows its amount even when that is 0. Other rewards show one only above 0, and
// otherwise get an empty text.
std::string FlightRewardRevealPopupController::Amount(const IReward& reward) {
    if (reward.As<CurrencyReward>() || reward.GetAmount() > 0)
        return PriceFormatterUtility::ToKiloFormat(reward.GetAmount());
    return {};
}

bool FlightRewardRevealPopupController::IsSingleBox(const IReward& reward) {
    const SwagBoxReward* box = reward.As<SwagBoxReward>();
    return box && box->Count < 2;
}

// The empty list is ruled out first, because all_of is true for it. A single reward that does not
// fly makes the whole list wait for the close.
bool FlightRewardRevealPopupController::FliesNow(const RewardList& rewards) {
    return !rewards.empty() &&
           std::ranges::all_of(rewards, [](const RewardPtr& reward) { return reward && Flies(*reward); });
}

// The flag doubles as the index into the cells: false is slot 0, the free reward, and true is slot
// 1, the video reward. OnShow passes the first reward of each list, so one cell stands for its
// whole part.
void FlightRewardRevealPopupController::SpawnCell(bool rv, const IReward& reward, bool hidden) {
    const Sprite icon = RewardIcons::Get(reward, IconTier::Single, *_icons);
    if (IsSingleBox(reward)) {
        _cells[rv] = View().SpawnItem(icon, "", SingleBoxScale, hidden, SingleBoxOffset);
        return;
    }
    const CurrencyReward* currency = reward.As<CurrencyReward>();
    const float scale = !currency                                ? 1
                        : currency->Currency == Currency::Coins  ? _coinsIconScale
                        : currency->Currency == Currency::Rubies ? _rubyIconScale
                                                                 : 1;
    _cells[rv] = View().SpawnItem(icon, Amount(reward), scale, hidden, {});
}

Task<> FlightRewardRevealPopupController::OnShow(CancellationToken) {
    FlightRewardRevealPopupView& view = View();
    _free = _service->CurrentRewards(false);
    // Without a video part this list stays empty and cell 1 is not made, which is how RunAsync
    // later picks its shorter course.
    if (_service->HasRv()) _rv = _service->CurrentRewards(true);
    view.SetLines(Title, "");

    // Only the counters of what flies stay, and they are where it lands.
    std::set<Currency> flying;
    for (const RewardList* list : {&_free, &_rv})
        for (const RewardPtr& reward : *list)
            if (reward && Flies(*reward)) flying.insert(reward->As<CurrencyReward>()->Currency);
    for (const Ref<CurrencyDisplay>& display : view.CurrencyDisplays()) {
        if (!display) continue;
        const bool keep = flying.contains(display->GetCurrency());
        // A counter that is not needed keeps its place in the bar, shrunk to nothing, so that the other stays over the
        // screen's own counter of its currency and covers no other figure.
        display->GetNode().SetLocalScale(Vector3(keep ? 1.0f : 0.0f));
        // A counter shrunk to nothing must not go on standing for its currency. The ones kept stay
        // registered until OnHide.
        if (!keep && _displays->IsRegistered(*display)) _displays->Unregister(*display);
    }

    if (!_free.empty()) SpawnCell(false, *_free.front(), false);
    if (!_rv.empty()) {
        // The badge compares the current step's rewards, while the count-up below runs between the
        // amounts the two cells show, so the badge need not equal their ratio.
        _rvMultiplier = RvMultiplier(_service->CurrentStepRewards(false), _service->CurrentStepRewards(true));
        // Spawned hidden in the same centre slot as the free cell, which has to move away before
        // this one can take the place.
        SpawnCell(true, *_rv.front(), true);
        if (_rvMultiplier && !_free.empty())
            view.PrepareCountUp(_cells[1], _free.front()->GetAmount(), _rv.front()->GetAmount());
        if (view.VideoButton()) {
            view.VideoButton()->Setup(RVPlacement::FlightRewards, [this](bool rewarded) { OnRvFinished(rewarded); });
            view.VideoButton()->SetClickOverride([this] { return ShowRvAsync(); });
        }
    }
    if (view.SkipButton())
        view.SkipButton()->clicked.Subscribe(this, &FlightRewardRevealPopupController::OnSkipClicked);
    return {};
}

Task<> FlightRewardRevealPopupController::OnPostShow(CancellationToken) {
    // Not awaited, so that showing the popup ends here and does not last as long as the whole
    // sequence. The destroy token stops the sequence if the popup goes.
    RunAsync(DestroyToken()).Forget();
    return {};
}

// Shows and grants the free reward, then either offers to continue or moves on to the video
// reward. The popup can start closing during a wait, or the video reward can be taken, so these
// are tested again before new controls appear.
Task<> FlightRewardRevealPopupController::RunAsync(CancellationToken ct) {
    FlightRewardRevealPopupView& view = View();
    const bool hasRv = static_cast<bool>(_cells[1]);
    if (!hasRv) view.PlayConfetti();
    if (_cells[0]) {
        co_await _cells[0]->PlayShowAsync().WithCancellation(ct);
        co_await Delay(view.FreeGrantDelay(), ct);
        co_await GrantFreeAsync();
    }
    if (IsClosing()) co_return;
    if (!hasRv) {
        view.CheckAsync(_cells[0], ct).Forget();
        co_await Delay(ContinueDelay, ct);
        co_await ShowSkipAsync(ContinueText, ct);
        co_return;
    }

    view.CrossfadeMainLineAsync(BonusTitle, ct).Forget();
    view.PlayConfetti();
    // Not waited for, so the free cell leaves the centre while the video cell bounces in there.
    view.SettleClaimedAsync(_cells[0], ct).Forget();
    co_await view.BounceInAsync(_cells[1], ct);
    if (_rvMultiplier && !_free.empty()) {
        co_await view.ShowBadgeAsync(FormatMultiplier(*_rvMultiplier), ct);
        co_await view.CountUpAsync(
            _cells[1], _free.front()->GetAmount(), _rv.front()->GetAmount(),
            [](double value) { return PriceFormatterUtility::ToKiloFormat(value); }, ct);
    }
    co_await Delay(view.RvButtonAfterReward(), ct);
    if (IsClosing() || _rvTaken) co_return;
    view.ShowRvButtonAsync(ct).Forget();

    // The service's delay wins over the view's, even when it is 0; a negative one counts as 0.
    // With no value from the service and 3 in the view, the wait is 3 s.
    const float delay = std::max(0.0f, _service->TapToMissDelaySec().value_or(view.SkipDelay()));
    if (delay > 0) co_await Delay(delay, ct);
    if (IsClosing() || _rvTaken) co_return;
    const std::string& text = _service->TapToMissText();
    // True for an empty text as well as for one of spaces, so both fall back to SkipText. The cast
    // is needed because isspace is undefined for negative char values.
    const bool blank = std::ranges::all_of(text, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    co_await ShowSkipAsync(blank ? std::string(SkipText) : text, ct);
}

std::optional<Vector3> FlightRewardRevealPopupController::CellPosition(bool rv) const {
    return _cells[rv] ? PositionOf(Ref<Node>(&_cells[rv]->GetNode())) : std::nullopt;
}

// A free reward that does not fly is left unclaimed here, and GrantOnCloseAsync claims it once the
// popup hides.
Task<> FlightRewardRevealPopupController::GrantFreeAsync() {
    if (!FliesNow(_free) || !_service->CanClaim(false)) co_return;
    SetBusy(1);
    const ScopeExit done([this] { SetBusy(-1); });
    // The exchange lets the counters come in once, whichever grant is first to need them.
    if (!std::exchange(_currenciesShown, true)) View().CurrenciesInAsync(View().DestroyToken()).Forget();
    co_await _service->Claim(false, {}, CellPosition(false));
}

Task<> FlightRewardRevealPopupController::ShowSkipAsync(std::string text, CancellationToken ct) {
    // Set before the fade, so that a SetBusy call during it already decides whether the button
    // takes presses.
    _skipShown = true;
    View().SetSkipInteractable(_busy == 0);
    co_await View().ShowSkipAsync(std::move(text), ct);
}

// Closing this way gives up the video reward: GrantOnCloseAsync then claims the free part if it is
// still open, and the video part only if it was earned and put off.
void FlightRewardRevealPopupController::OnSkipClicked() {
    if (_skipShown && _busy < 1 && !IsClosing()) Close();
}

Task<bool> FlightRewardRevealPopupController::ShowRvAsync() {
    if (IsClosing() || _rvTaken) co_return false;
    SetBusy(1);
    const ScopeExit done([this] { SetBusy(-1); });
    co_return co_await _ads->ShowRvAsync(RVPlacement::FlightRewards);
}

void FlightRewardRevealPopupController::OnRvFinished(bool rewarded) {
    if (!rewarded || _rvTaken || !_service->CanClaim(true)) return;
    // What flies is paid now, in the write of a Skipit that stood in for the video, and flies with the cell's hop.
    if (FliesNow(_rv)) _rvPaid = _service->ApplyClaim(true);
    GrantRvAsync(DestroyToken()).Forget();
}

// Shows a payment that ApplyClaim has already made and pays nothing itself. The record is moved
// out and cleared before the show starts, so of the callers on the hop, after it and on close, the
// first shows it and the others get an empty task.
Task<> FlightRewardRevealPopupController::FlyRvPaid(std::optional<Vector3> spawn) {
    if (!_rvPaid) return {};
    AppliedRewards paid = std::move(*_rvPaid);
    _rvPaid.reset();
    return _service->ShowClaimAsync(std::move(paid), spawn);
}

Task<> FlightRewardRevealPopupController::GrantRvAsync(CancellationToken ct) {
    // Set before the first wait: it turns away a second video or result, and stops RunAsync from
    // bringing back the controls hidden below.
    _rvTaken = true;
    SetBusy(1);
    FlightRewardRevealPopupView& view = View();
    view.HideRvButton();
    view.HideSkip();
    view.HideBadge();
    const Outcome<> granted = co_await PlayRvGrantAsync(ct).Settled();
    // A popup that is gone has nothing left to close.
    if (granted.WasCancelled()) co_return;
    SetBusy(-1);
    // A failure is logged and the popup closes all the same; a payment not yet shown is then taken
    // up by GrantOnCloseAsync.
    if (granted.Failed()) Log::Exception(granted.Error());
    if (!IsClosing()) Close();
}

Task<> FlightRewardRevealPopupController::PlayRvGrantAsync(CancellationToken ct) {
    const Ref<RewardsPopupItemView> cell = _cells[1];
    if (!FliesNow(_rv)) {
        // Marks the reward as earned. Without this mark the close would not claim it.
        _rvDeferred = true;
        if (cell) co_await cell->PlayAcquireAsync().WithCancellation(ct);
        co_return;
    }
    if (!std::exchange(_currenciesShown, true)) View().CurrenciesInAsync(View().DestroyToken()).Forget();
    Task<> pending;
    if (cell) {
        // The coins leave the cell as it hops.
        cell->ParticlesRequested.Subscribe(this, [this, &pending] {
            if (_rvPaid) pending = FlyRvPaid(CellPosition(true));
        });
        // The callback writes to a local variable of this coroutine, so it must be off the event
        // before that variable goes, also when the wait is cancelled or throws.
        const ScopeExit unsubscribed([this, cell] {
            if (cell) cell->ParticlesRequested.Unsubscribe(this);
        });
        co_await cell->PlayAcquireAsync().WithCancellation(ct);
    }
    // Covers a missing cell and a cell that did not ask for particles. If the hop has already
    // started the flight, the record is gone and the pending task is left alone.
    if (_rvPaid) pending = FlyRvPaid(CellPosition(true));
    co_await pending;
    co_await Delay(View().AfterRvGrantDelay(), ct);
}

Task<> FlightRewardRevealPopupController::OnHide(CancellationToken) {
    FlightRewardRevealPopupView& view = View();
    if (view.SkipButton()) view.SkipButton()->clicked.Unsubscribe(this);
    if (view.VideoButton()) view.VideoButton()->SetClickOverride({});
    for (const Ref<CurrencyDisplay>& display : view.CurrencyDisplays())
        if (display && _displays->IsRegistered(*display)) _displays->Unregister(*display);
    // Runs after the counters are unregistered, so claims made now do not count on this popup's
    // own displays.
    return GrantOnCloseAsync();
}

Task<> FlightRewardRevealPopupController::GrantOnCloseAsync() {
    // Boxes, skins and the like show their own flows once the popup has gone; a paid video part that had no time to
    // fly lets its counters go.
    co_await FlyRvPaid(std::nullopt);
    if (_service->CanClaim(false)) co_await _service->Claim(false);
    // The mark is tested along with CanClaim because the service may still offer the video reward
    // when the player has closed the popup without watching.
    if (_rvDeferred && _service->CanClaim(true)) co_await _service->Claim(true);
}

// Like the close controls, the skip button opens at a count of zero, but it must also have been
// shown; otherwise the end of the free grant would enable it before its time.
void FlightRewardRevealPopupController::SetBusy(int change) {
    _busy += change;
    FlightRewardRevealPopupView& view = View();
    view.SetCloseEnabled(_busy == 0);
    view.SetCloseInteractable(_busy == 0);
    view.SetSkipInteractable(_skipShown && _busy == 0);
}

} // namespace Vostrelin
