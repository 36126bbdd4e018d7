/*
 * Runs the daily tasks popup: it draws the service's state into the view, counts the day down, and
 * handles the claims of single tasks and of the day box. Rebuild redraws everything and is called
 * on show, on each task change and around claims. Row i stays bound to task i; only the order
 * among siblings changes, with finished, unclaimed tasks on top. While a task claim is being
 * shown, Rebuild leaves the order alone and ReorderAnimatedAsync slides the rows instead. Both
 * kinds of claim end by trying to swap to the completed popup.
 */
#include "game/liveops/tasks/DailyTasksPopupController.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/platform/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/Layout.h"
#include "game/economy/rewards/RewardResolver.h"
#include "game/economy/rewards/Rewards.h"
#include "game/liveops/tasks/DailyTasksPopupViews.h"
#include "game/liveops/tasks/DailyTasksService.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

class LobbyState;

REGISTER_COMPONENT(DailyTasksPopupController);
REGISTER_COMPONENT(DailyTasksCompletedPopupController);

namespace {

// A row and the box each show one icon and one amount, so the first entry that is not null stands
// for the list; null when there is none.
RewardPtr FirstReward(const RewardList& rewards) {
    const auto found = std::ranges::find_if(rewards, [](const RewardPtr& reward) { return reward != nullptr; });
    return found == rewards.end() ? nullptr : *found;
}

} // namespace

// Returns task indices: ready to claim first, then unfinished, then the rest, each part in the
// service's order. If 0 and 3 are claimed, 1 is unfinished and 2 and 4 are ready, the result is 2,
// 4, 1, 0, 3. A task whose claim is under way already counts as done, so its row can sink before
// the grant ends; so does a finished one without a reward.
std::vector<int> DailyTasksPopupController::BuildDisplayOrder(const DailyTasksService& service) {
    std::vector<int> ready, unfinished, done;
    for (int i = 0; i < service.TotalCount(); ++i) {
        const DailyTaskProgress& task = service.Tasks()[static_cast<size_t>(i)];
        if (!task.Completed())
            unfinished.push_back(i);
        else if (!task.Claimed && !service.IsClaiming(i) && !service.TaskReward(i).empty())
            ready.push_back(i);
        else
            done.push_back(i);
    }
    ready.insert(ready.end(), unfinished.begin(), unfinished.end());
    ready.insert(ready.end(), done.begin(), done.end());
    return ready;
}

Ref<DailyTasksPopupView> DailyTasksPopupController::View() const {
    return GetNode().GetInChildren<DailyTasksPopupView>(Search::IncludeInactive);
}

Task<> DailyTasksPopupController::OnShow(CancellationToken) {
    _dailyTasksService->MarkPopupShown();
    const Ref<DailyTasksPopupView> view = View();
    if (!view) return {};
    // A second show without a hide in between must not subscribe Rebuild twice.
    if (!_subscribed) {
        _dailyTasksService->OnTasksChanged.Subscribe(this, &DailyTasksPopupController::Rebuild);
        _subscribed = true;
    }
    if (view->BoxButton()) view->BoxButton()->clicked.Subscribe(this, &DailyTasksPopupController::OnBoxClicked);
    if (view->ClaimRewardButton())
        view->ClaimRewardButton()->clicked.Subscribe(this, &DailyTasksPopupController::OnBoxClicked);
    _timerRunning = true;
    Rebuild();
    // Left to run on its own, so that showing the popup does not wait for the pinned frames.
    PinScrollAsync().Forget();
    return {};
}

Task<> DailyTasksPopupController::OnPostShow(CancellationToken) {
    if (const Ref<DailyTasksPopupView> view = View()) view->ResetScroll();
    return {};
}

bool DailyTasksPopupController::AnswerBack() {
    const Ref<DailyTasksPopupView> view = View();
    return view && view->CloseBoxInfo();
}

Task<> DailyTasksPopupController::OnHide(CancellationToken) {
    _dailyTasksService->MarkPopupShown();
    Unsubscribe();
    return {};
}

void DailyTasksPopupController::OnDestroy() {
    // Repeated here for a popup destroyed without being hidden; after a normal hide the flag is
    // already cleared and the service is not unsubscribed twice.
    Unsubscribe();
    _reorderSequence.Kill();
}

void DailyTasksPopupController::Unsubscribe() {
    _timerRunning = false;
    if (std::exchange(_subscribed, false)) _dailyTasksService->OnTasksChanged.Unsubscribe(this);
    if (const Ref<DailyTasksPopupView> view = View()) {
        if (view->BoxButton()) view->BoxButton()->clicked.Unsubscribe(this);
        if (view->ClaimRewardButton()) view->ClaimRewardButton()->clicked.Unsubscribe(this);
    }
}

void DailyTasksPopupController::Update() {
    // Recorded before the early returns, because a claim waiting to reorder its rows reads it even
    // when the countdown has stopped.
    if (Input::PointerPressed()) _lastPressAt = Time::UnscaledNow();
    if (!_timerRunning) return;
    const Ref<DailyTasksPopupView> view = View();
    if (!view) return;
    DailyTasksService& service = *_dailyTasksService;
    if (!service.IterationActive()) {
        // Cleared before closing, so that Close is not called again on each frame until the popup
        // is gone.
        _timerRunning = false;
        Close();
        return;
    }
    const TimeSpan left = service.TimeUntilEnd();
    view->SetTimer(left);
    // The check that finishes the day runs only when asked; the popup closes once it has.
    if (left <= TimeSpan::Zero()) service.Refresh();
}

void DailyTasksPopupController::Rebuild() {
    const Ref<DailyTasksPopupView> view = View();
    if (!view) return;
    DailyTasksService& service = *_dailyTasksService;
    if (view->TasksRoot() && view->RowPrefab()) {
        RebuildRows(*view);
        // A task change can arrive in the middle of a claim's fade or slide. Turning the layout on
        // or reordering then would make the rows jump, so both wait until no task claim is being
        // shown.
        if (_activeClaims == 0) {
            view->SetLayoutEnabled(true);
            ApplyRowOrder();
        }
    }
    view->SetOverall(service.CompletedCount(), service.TotalCount());
    const RewardPtr box = FirstReward(service.StepReward());
    view->SetBoxIcon(box ? RewardIcons::Get(*box, IconTier::Single, *_iconService) : Sprite());
    view->SetBoxAmount(box ? box->GetAmount() : 0);
    const SwagBoxReward* swagBox = box ? box->As<SwagBoxReward>() : nullptr;
    // The box's contents can be looked up only while it is a swag box that has not been claimed;
    // an empty optional stands for no info.
    view->SetBoxInfo(swagBox && !service.DayRewardClaimed() ? std::optional(swagBox->BoxType) : std::nullopt,
                     *_swagBoxService);
    view->SetBoxClaimable(service.CanClaimDayReward());
    view->SetDayRewardState(service.CanClaimDayReward(), service.DayRewardClaimed());
    view->SetTimer(service.TimeUntilEnd());
    view->RefreshScroll();
}

// Rows are created when missing and never removed: if 5 exist and the day has 3 tasks, the last
// two are hidden and kept for later.
void DailyTasksPopupController::RebuildRows(DailyTasksPopupView& view) {
    DailyTasksService& service = *_dailyTasksService;
    while (std::ssize(_rows) < service.TotalCount())
        _rows.push_back(
            Services()->Instantiate<DailyTaskRowView>(view.RowPrefab(), Ref<Node>(view.TasksRoot()->GetNode())));
    const DailyTaskVisualsConfig* visuals = view.Visuals();
    for (int i = 0; i < std::ssize(_rows); ++i) {
        DailyTaskRowView& row = *_rows[static_cast<size_t>(i)];
        const bool shown = i < service.TotalCount();
        row.GetNode().SetActive(shown);
        if (!shown) continue;
        const DailyTaskProgress& task = service.Tasks()[static_cast<size_t>(i)];
        // The index may be captured because reordering changes only the sibling order, not the
        // place in _rows.
        row.SetClaimAction([this, i] { OnTaskClicked(i); });
        const DailyTaskVisual* visual = visuals ? visuals->Get(task.Type) : nullptr;
        const RewardPtr reward = FirstReward(service.TaskReward(i));
        // A claim under way is drawn as claimed at once, without waiting for the grant.
        row.Bind(visual ? visual->Icon : Sprite(),
                 visuals ? visuals->Title(task.Type, task.Target) : EnumName(task.Type), task.Amount, task.Target,
                 reward ? RewardIcons::Get(*reward, IconTier::Single, *_iconService) : Sprite(),
                 reward ? reward->GetAmount() : 0, task.Claimed || service.IsClaiming(i), service.CanClaimTask(i));
    }
}

void DailyTasksPopupController::ApplyRowOrder() {
    int place = 0;
    // Places are handed out from 0 upwards, so each row set later leaves the earlier ones where
    // they are. Tasks that have no row yet are skipped without leaving a gap.
    for (const int index : BuildDisplayOrder(*_dailyTasksService))
        if (index < std::ssize(_rows)) _rows[static_cast<size_t>(index)]->GetNode().SetSiblingIndex(place++);
}

void DailyTasksPopupController::OnTaskClicked(int index) {
    if (!_dailyTasksService->CanClaimTask(index)) return;
    ClaimTaskAsync(index).Forget();
}

// Shows a claim in fixed steps: fade the row, wait until the taps rest, slide the rows, then wait
// for the grant's result. The slide does not wait for the grant, since a task being claimed is
// already sorted as done.
Task<> DailyTasksPopupController::ClaimTaskAsync(int index) {
    const Ref<DailyTaskRowView> row = index < std::ssize(_rows) ? _rows[static_cast<size_t>(index)] : nullptr;
    // A count, not a flag: several rows can be claimed at once, and the order stays frozen until
    // the last one is through. The scope guard lowers it on each way out.
    ++_activeClaims;
    const ScopeExit ended([this] { --_activeClaims; });
    Task<> fade = row ? row->PlayClaimFadeAsync(DestroyToken()) : Task<>();
    // The grant is not tied to the popup: closing it cuts only the show short.
    Task<bool> claim = _dailyTasksService->ClaimTask(index, {}, row ? row->RewardAnchor() : Ref<Node>());
    // Comes after the call to ClaimTask, so that the rows are drawn from what the service says
    // once the claim has been asked for.
    Rebuild();
    co_await fade;
    // A quick finger that goes on tapping aims at the rows as they stand: they slide once it rests.
    while (Time::UnscaledNow() - _lastPressAt < QuietSecondsBeforeReorder)
        co_await NextFrame(DestroyToken());
    co_await ReorderAnimatedAsync();
    const bool claimed = co_await claim;
    // The grant may end after the popup is gone; nothing of the popup may be touched then.
    if (DestroyToken().IsCancelled()) co_return;
    Rebuild();
    if (claimed) TrySwapToCompleted();
}

// Notes where the rows stand, lets the layout place them in the new order, reads those places as
// targets, then puts the rows back and slides them over. All of it up to the wait runs in one go,
// so the finished order does not show before the slide.
Task<> DailyTasksPopupController::ReorderAnimatedAsync() {
    const Ref<DailyTasksPopupView> view = View();
    if (!view || !view->TasksRoot()) {
        ApplyRowOrder();
        co_return;
    }
    // A newer reorder raises the number, which tells the clean-up of an older one that the
    // sequence and the layout are no longer its own.
    const int generation = ++_reorderGeneration;
    _reorderSequence.Kill();
    _reorderSequence = {};
    struct Move {
        Ref<DailyTaskRowView> row;
        Vector2 from, to;
    };
    std::vector<Move> moves;
    for (const Ref<DailyTaskRowView>& row : _rows)
        if (row && row->GetNode().IsActiveSelf()) {
            UiRect& rect = UiRect::Of(row->GetNode());
            // Stops a slide still under way, so the position read next is where the row is now and
            // the new slide goes on from there.
            Tweens::Kill(rect);
            moves.push_back({row, rect.AnchoredPosition(), {}});
        }
    // An earlier slide may have left the layout off, and without it the new order would give no
    // new positions.
    view->SetLayoutEnabled(true);
    ApplyRowOrder();
    // Forced at once, because the targets are read in the very next loop.
    Layout::Rebuild(*view->TasksRoot());
    bool moved = false;
    for (Move& move : moves) {
        move.to = UiRect::Of(move.row->GetNode()).AnchoredPosition();
        const Vector2 delta = move.to - move.from;
        // Squared lengths are compared, so 1e-10 means a shift of 0.00001 units; less than that is
        // rounding, not a move.
        moved = moved || delta.x * delta.x + delta.y * delta.y >= 1e-10f;
    }
    if (!moved) co_return;
    // An active layout would write its own positions over the tween's.
    view->SetLayoutEnabled(false);
    TweenSequence slide = Tweens::Sequence().SetLink(*this).SetUnscaled();
    for (const Move& move : moves) {
        UiRect& rect = UiRect::Of(move.row->GetNode());
        rect.SetAnchoredPosition(move.from);
        slide.Join(Tweens::AnchoredMove(rect, move.to, ReorderDuration).SetEase(Ease::InOutQuad));
    }
    _reorderSequence = slide;
    const ScopeExit restored([this, generation, view] {
        if (_reorderGeneration != generation) return;
        _reorderSequence = {};
        if (view) view->SetLayoutEnabled(true);
    });
    co_await slide.Await(DestroyToken());
}

void DailyTasksPopupController::OnBoxClicked() {
    if (!_dailyTasksService->CanClaimDayReward()) return;
    ClaimBoxAsync().Forget();
}

Task<> DailyTasksPopupController::ClaimBoxAsync() {
    const Ref<DailyTasksPopupView> view = View();
    // The icon is where the reward show starts; without a view the claim still goes ahead with an
    // empty origin.
    const Ref<Node> origin = view && view->BoxIcon() ? Ref<Node>(view->BoxIcon()->GetNode()) : Ref<Node>();
    co_await _dailyTasksService->ClaimDayReward({}, origin);
    // The grant outlives the popup; only a popup still standing shows its outcome.
    if (DestroyToken().IsCancelled()) co_return;
    Rebuild();
    TrySwapToCompleted();
}

// Called after each claim, but it acts only once everything is claimed. The check for a scheduled
// popup matters when two claims end close together: the second one must not open it again.
void DailyTasksPopupController::TrySwapToCompleted() {
    if (!SwapsToCompleted() || !_dailyTasksService->AllRewardsClaimed() ||
        _popupService->IsScheduled<DailyTasksCompletedPopupController>())
        return;
    Close();
    _popupService->ShowScheduled<DailyTasksCompletedPopupController>(PopupShowData().AddAllowedState<LobbyState>());
}

// Holds the list at its top for PinScrollFrames frames, each time after the late updates, so that
// a scroll position changed during the frame is overridden. The view is looked up afresh after
// each wait, as it may be gone by then.
Task<> DailyTasksPopupController::PinScrollAsync() {
    const CancellationToken ct = DestroyToken();
    for (int frame = 0; frame < PinScrollFrames; ++frame) {
        co_await AfterLateUpdate(ct);
        const Ref<DailyTasksPopupView> view = View();
        if (!view) co_return;
        view->PinScrollTop();
    }
    if (const Ref<DailyTasksPopupView> view = View()) view->ResetScroll();
}

} // namespace Vostrelin
