/*
 * Turns completed daily tasks into two loops: Pump plays queued toasts one after another, and
 * ShowPopupWhenIdleAsync waits for a quiet lobby to open the tasks popup. Enqueue feeds both and
 * starts each one only while it is not running. A queued task holds a ticket that fixes its place
 * among the toasts of other services. Both loops poll once a frame and take their token from _cts,
 * so PostInitialize has to come first.
 */
#include "game/liveops/tasks/DailyTaskToastService.h"

#include "game/cameras/intro/LevelIntroPlayer.h"
#include "game/economy/rewards/RewardResolver.h"
#include "game/leagues/WeeklyLeagueToastService.h"
#include "game/levels/LevelController.h"
#include "game/levels/progress/CityVisit.h"
#include "game/liveops/tasks/DailyTaskToastView.h"
#include "game/liveops/tasks/DailyTasksPopupController.h"
#include "game/liveops/tasks/DailyTasksService.h"
#include "game/tutorial/TutorialService.h"
#include "game/ui/ToastTurns.h"
#include "game/ui/UILayerProvider.h"
#include "game/ui/states/GameStateMachine.h"

namespace Vostrelin {

class LobbyState;
class PlayState;

DailyTaskToastService::DailyTaskToastService(DailyTasksService& tasks, UILayerProvider& layers,
                                             const DailyTaskVisualsConfig& visuals, IconService& icons,
                                             ToastTurns& turns, Container& resolver)
    : _tasks(tasks), _layers(layers), _visuals(visuals), _icons(icons), _turns(turns), _resolver(resolver) {}

DailyTaskToastService::~DailyTaskToastService() {
    _tasks.OnTaskProgressed.Unsubscribe(this);
}

Task<> DailyTaskToastService::PostInitialize(CancellationToken ct) {
    // Restarted before subscribing, because the first event may start a loop that takes its token
    // from here.
    _cts.Restart(ct);
    _tasks.OnTaskProgressed.Subscribe(this, &DailyTaskToastService::Enqueue);
    return {};
}

bool DailyTaskToastService::BlocksPopup(Type controller) const {
    return _playing && controller != Type::Of<DailyTasksPopupController>() &&
           controller != Type::Of<DailyTasksCompletedPopupController>();
}

void DailyTaskToastService::Enqueue(int index, double previousAmount) {
    // Progress that does not complete the task ends here, as does an index outside the list.
    if (index < 0 || index >= _tasks.TotalCount() || !_tasks.Tasks()[static_cast<size_t>(index)].Completed()) return;
    // Started before the template check, so the popup can still open when there is no toast to
    // show.
    if (!_popupWaiting) ShowPopupWhenIdleAsync().Forget();
    if (!Content::Exists(TemplatePath)) return;
    // Keeps an amount that is already there: if a task goes from 7 to 10 and then to 12 before its
    // toast, the bar still starts at 7.
    _pendingFrom.try_emplace(index, previousAmount);
    // A task already on screen is updated in place instead of getting a second toast.
    if (index == _showingIndex) return Bind(index);
    if (Contains(_queue, index)) return;
    // Taken now rather than when the toast plays, so the turn follows the order of completion.
    _tickets[index] = _turns.Take();
    _queue.push_back(index);
    if (!_pumping) Pump().Forget();
}

bool DailyTaskToastService::IsVisitingPassedCity() const {
    const auto* level = _resolver.TryResolve<LevelController>();
    return level && level->IsVisitingPassedCity();
}

// The state machine is required, while a missing league, popup or tutorial service does not hold
// anything back. Pump passes true, so a toast may play over the tasks popups.
bool DailyTaskToastService::CanShowNow(bool ignoreTasksPopup) const {
    const auto* machine = _resolver.TryResolve<GameStateMachine>();
    if (!machine || machine->IsTransitioning()) return false;
    if (const auto* leagues = _resolver.TryResolve<WeeklyLeagueToastService>(); leagues && leagues->IsPlaying())
        return false;
    const std::optional<Type> state = machine->CurrentStateType();
    if (state != Type::Of<LobbyState>() && state != Type::Of<PlayState>()) return false;
    if (const auto* popups = _resolver.TryResolve<PopupService>()) {
        const bool busy = ignoreTasksPopup
                              ? popups->IsBusyIgnoring<DailyTasksPopupController, DailyTasksCompletedPopupController>()
                              : popups->IsBusy();
        if (busy) return false;
    }
    const auto* tutorials = _resolver.TryResolve<TutorialService>();
    return !tutorials || !tutorials->IsBusy();
}

bool DailyTaskToastService::CanShowPopupNow() const {
    if (const auto* intro = _resolver.TryResolve<LevelIntroPlayer>(); intro && intro->IsPlaying()) return false;
    if (!CanShowNow(false)) return false;
    // Resolve can rely on the machine being there, because CanShowNow has returned false without
    // one.
    return _resolver.Resolve<GameStateMachine>().CurrentStateType() == Type::Of<LobbyState>();
}

// Gives up the toasts still waiting. Their entries in _pendingFrom stay, so a later toast for the
// same task starts from the first amount not yet shown.
void DailyTaskToastService::ReleaseAll() {
    for (const auto& [index, ticket] : _tickets)
        _turns.Release(ticket);
    _tickets.clear();
    _queue.clear();
}

Task<> DailyTaskToastService::Pump() {
    _pumping = true;
    // Runs however the loop ends, a cancelled wait included; a flag left set would keep Enqueue
    // from starting the loop again.
    const ScopeExit stopped([this] { _pumping = false; });
    const CancellationToken ct = _cts.Token();
    while (!_queue.empty()) {
        // A toast waits for its turn, and for the latest city: the tasks belong to it.
        while (!_queue.empty() &&
               !(CanShowNow(true) && !IsVisitingPassedCity() && _turns.IsTurn(_tickets[_queue.front()])))
            co_await NextFrame(ct);
        if (_queue.empty()) co_return;
        const int index = _queue.front();
        // Copied before its entry is erased: from here on this loop has to release it, as
        // ReleaseAll no longer finds it.
        const int64_t ticket = _tickets[index];
        _queue.erase(_queue.begin());
        _tickets.erase(index);
        if (!TryEnsureInstance()) {
            _turns.Release(ticket);
            // The remaining toasts need the same layer, so their turns are given back as well.
            ReleaseAll();
            co_return;
        }
        {
            _showingIndex = index;
            _playing = true;
            // Also runs when the play is cancelled, so that popups are no longer blocked and the
            // turn is passed on.
            const ScopeExit shown([this, ticket] {
                _playing = false;
                _showingIndex = -1;
                _turns.Release(ticket);
            });
            Bind(index);
            co_await _instance->PlayAsync(ct);
        }
        // Dropped after the play and not before, because each Bind during the toast looks it up.
        _pendingFrom.erase(index);
    }
}

// The view is created for the first toast, then kept and reused. It is hidden at once, as
// PlayAsync is what switches it on.
bool DailyTaskToastService::TryEnsureInstance() {
    if (_instance) return true;
    const Ref<Node> layer = _layers.GetLayer(UILayerType::Modal);
    if (!layer) {
        Log::Warning("[DailyTaskToast] Modal UI layer not available — toast skipped.");
        return false;
    }
    _instance = _resolver.Instantiate<DailyTaskToastView>(Template(TemplatePath), layer);
    _instance->Hide();
    return true;
}

// Reads the task as it is now, not as it was when queued. Without a pending amount the bar starts
// at the current one, and without a reward the box gets an empty sprite and 0.
void DailyTaskToastService::Bind(int index) {
    if (!_instance || index < 0 || index >= _tasks.TotalCount()) return;
    const DailyTaskProgress& task = _tasks.Tasks()[static_cast<size_t>(index)];
    const DailyTaskVisual* visual = _visuals.Get(task.Type);
    const auto from = _pendingFrom.find(index);
    const RewardList rewards = _tasks.TaskReward(index);
    const auto reward = std::ranges::find_if(rewards, [](const RewardPtr& r) { return r != nullptr; });
    const Sprite box = reward != rewards.end() ? RewardIcons::Get(**reward, IconTier::Single, _icons) : Sprite();
    _instance->Bind(visual ? visual->Icon : Sprite(), _visuals.Title(task.Type, task.Target),
                    from != _pendingFrom.end() ? from->second : task.Amount, task.Amount, task.Target, box,
                    reward != rewards.end() ? (*reward)->GetAmount() : 0, task.Completed());
}

Task<> DailyTaskToastService::ShowPopupWhenIdleAsync() {
    _popupWaiting = true;
    const ScopeExit stopped([this] { _popupWaiting = false; });
    const CancellationToken ct = _cts.Token();
    std::optional<double> idleSince;
    while (_tasks.PopupPending()) {
        // A toast does not keep the lobby from being quiet: the tasks popup may open under a playing one.
        if (!CanShowPopupNow() || !CityVisit::AllowsAutoOpen(IsVisitingPassedCity())) {
            // The quiet time must be unbroken: an interruption after 0.6 seconds makes the full
            // second start over.
            idleSince.reset();
            co_await NextFrame(ct);
            continue;
        }
        if (!idleSince) idleSince = Time::RealtimeSinceStartup();
        if (Time::RealtimeSinceStartup() - *idleSince < PopupIdleSeconds) {
            co_await NextFrame(ct);
            continue;
        }
        // Marked even when nothing can be claimed; the popup itself is scheduled only if something
        // can.
        _tasks.MarkPopupShown();
        if (auto* popups = _resolver.TryResolve<PopupService>(); popups && _tasks.HasClaimable())
            popups->ShowScheduled<DailyTasksPopupController>(PopupShowData().AddAllowedState<LobbyState>().OnlyWhile(
                [this] { return CityVisit::AllowsAutoOpen(IsVisitingPassedCity()); }));
    }
}

} // namespace Vostrelin
