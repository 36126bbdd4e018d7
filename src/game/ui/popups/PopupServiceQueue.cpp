/*
 * Runs scheduled popups one after another. A request that passes its first check joins `_queue`,
 * and a single loop takes out whichever may run, shows it and waits for its handle to close before
 * looking again. A request leaves the queue before it is shown and then lives in
 * `_currentScheduled`, so code that asks about scheduled popups has to look in both places.
 */
#include "game/ui/popups/PopupService.h"
#include "game/ui/popups/TutorialGate.h"

namespace Vostrelin {

void PopupService::Schedule(Request request) {
    if (!request.showData.IsAllowedIn(ResolveGateState()) || !request.showData.StillWanted())
        return request.handle.MarkClosed();
    // The layer is chosen now, as the request is made, and not when its turn comes.
    request.layer = ResolveLayer(request.showData, UILayerType::Popup);
    _queue.push_back(std::move(request));
    TryRunNextScheduled().Forget();
}

// During a transition the state being entered counts, so a popup asked for midway is judged by
// where the game is going.
std::optional<Type> PopupService::ResolveGateState() const {
    return _stateContext->IsTransitioning() ? _stateContext->TargetStateType() : _stateContext->CurrentStateType();
}

Task<> PopupService::TryRunNextScheduled() {
    // Only one loop runs at a time. A request made while a popup is on screen just joins the
    // queue, and the running loop reaches it later.
    if (std::exchange(_scheduledRunning, true)) co_return;
    const ScopeExit stopped([this] { _scheduledRunning = false; });
    while (!_queue.empty()) {
        const std::optional<Request> request = DequeueNextRunnable();
        if (!request) {
            // Requests wait but none may run now, so the loop looks again after each yield.
            co_await Yield();
            continue;
        }
        if (!request->showData.StillWanted()) {
            request->handle.MarkClosed();
            continue;
        }
        if (!request->handle.IsClosed()) {
            const Outcome<> shown = co_await ShowScheduledAsync(*request).Settled();
            if (shown.Failed()) Log::Exception(shown.Error());
        }
        // Also reached when showing failed, so that whoever waits on the handle is released.
        request->handle.MarkClosed();
    }
}

std::optional<PopupService::Request> PopupService::DequeueNextRunnable() {
    // A tutorial pulls the popup that it needs past the others.
    const std::optional<Type> candidate =
        _tutorialGate.IsRunning ? _tutorialGate.AllowedPopupType : _queue.front().controllerType;
    // A tutorial that allows no popup holds back the whole queue.
    if (!candidate) return std::nullopt;
    for (const IPopupBlocker* blocker : _resolver.ResolveAll<IPopupBlocker>())
        if (blocker->BlocksPopup(*candidate)) return std::nullopt;
    // With no tutorial this finds the front itself, so a blocked front is not overtaken. If a
    // tutorial allows B and the queue is A, B, A, the B is taken and both A keep their order.
    const auto next =
        std::ranges::find_if(_queue, [&](const Request& queued) { return queued.controllerType == candidate; });
    if (next == _queue.end()) return std::nullopt;

    Request request = std::move(*next);
    _queue.erase(next);
    return request;
}

Task<> PopupService::ShowScheduledAsync(Request request) {
    _currentScheduled = request;
    const ScopeExit done([this] { _currentScheduled.reset(); });

    UiInteractionLock::Lease lease = _uiLock.Acquire();
    const Task<> closed = request.handle.Closed();
    // Index 0 means that the handle closed before opening ended. Either way the lock goes now,
    // while `_currentScheduled` stays set until the popup has closed.
    if (co_await WhenAny({closed, OpenOrDiscardAsync(Spawn(request, request.layer), request.ct)}) == 0)
        Log::Info("[PopupService] Scheduled '{}' was closed before its open flow finished — UI lock released.",
                  request.controllerType.Name());
    lease.Dispose();
    co_await closed;
}

Task<> PopupService::ReconcileForTransitionAsync(Type targetState) {
    const auto belongs = [&](const Request& request) {
        return request.showData.IsAllowedIn(targetState) && request.showData.StillWanted();
    };
    // Closing a handle resumes its waiters, who may schedule more; so the queue is settled first.
    std::vector<PopupHandle> dropped;
    std::erase_if(_queue, [&](const Request& request) {
        if (belongs(request)) return false;
        dropped.push_back(request.handle);
        return true;
    });
    for (const PopupHandle& handle : dropped)
        handle.MarkClosed();

    if (_currentScheduled && !belongs(*_currentScheduled)) co_await CloseCurrentScheduledAsync();
}

Task<> PopupService::CloseCurrentScheduledAsync() {
    // Copied, because closing resets `_currentScheduled` while the handle is still needed. The
    // caller must have checked that a popup is showing.
    const PopupHandle handle = _currentScheduled->handle;
    handle.Close();
    return handle.Closed();
}

bool PopupService::AnyScheduled(const std::function<bool(Type)>& matches) const {
    return (_currentScheduled && matches(_currentScheduled->controllerType)) ||
           std::ranges::any_of(_queue, matches, &Request::controllerType);
}

} // namespace Vostrelin
