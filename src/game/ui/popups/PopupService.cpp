/*
 * Opens and closes popups and answers whether any stand in the way. A request is spawned into a
 * layer, opened by its controller and listed in `_modals` only once that has succeeded; until then
 * the interaction lock stands for it. Closing runs the controller's flow, takes the popup off the
 * list, ends its handle and destroys the node, in that order. Scheduled popups are held apart, in
 * `_currentScheduled` and `_queue`, and the questions about open popups look at both kinds.
 */
#include "game/ui/popups/PopupService.h"

#include "engine/platform/Input.h"
#include "engine/platform/Preferences.h"
#include "game/ui/UILayerProvider.h"
#include "game/ui/popups/LoadingPopupController.h"
#include "game/ui/popups/PopupRegistry.h"
#include "game/ui/popups/TutorialGate.h"

namespace Vostrelin {
namespace {

std::string NameOf(const PopupController& controller) {
    return TypeName(typeid(controller));
}

/// A token that is also cancelled if the open batch of preferences is put back.
CancellationToken UndoneWithBatch(const CancellationToken& ct) {
    CancellationSource undone = CancellationSource::Linked({ct});
    // The callback holds its own copy of the source, which outlives this function.
    Preferences::Batch::OnUndone([undone]() mutable { undone.Cancel(); });
    return undone.Token();
}

} // namespace

PopupService::PopupService(UILayerProvider& uiLayerProvider, PopupRegistry& registry, Container& resolver,
                           TutorialGate& tutorialGate, UiInteractionLock& uiLock,
                           Lazy<IStateTransitionContext> stateContext)
    : _uiLayerProvider(uiLayerProvider), _registry(registry), _resolver(resolver), _tutorialGate(tutorialGate),
      _uiLock(uiLock), _stateContext(stateContext) {}

// Opening

UILayerType PopupService::ResolveLayer(const PopupShowData& showData, UILayerType defaultLayer) const {
    return showData.UsePreloaderCanvas() && _uiLayerProvider.HasLayer(UILayerType::Preloader) ? UILayerType::Preloader
                                                                                              : defaultLayer;
}

// Links both ways: the controller gets the handle, and the shared state gets the controller. From
// then on `PopupHandle::Close` runs the close flow instead of merely withdrawing the request.
Ref<PopupController> PopupService::Spawn(const Request& request, UILayerType layerType) {
    const Ref<Node> layer = _uiLayerProvider.GetLayer(layerType);
    const auto controller = _resolver.Instantiate<PopupController>(_registry.GetPrefab(request.controllerType), layer);
    controller->_handle = request.handle;
    request.handle._state->controller = controller;
    return controller;
}

Ref<PopupController> PopupService::Prepare(const Request& request) {
    const Ref<PopupController> controller = Spawn(request, ResolveLayer(request.showData, UILayerType::Modal));
    // The popup already sits in its layer while the caller configures it, so it is kept invisible
    // until `RevealAsync` raises the alpha.
    controller->SetRootAlpha(0);
    return controller;
}

Task<PopupHandle> PopupService::ShowModalAsync(Request request) {
    if (request.controllerType == Type::Of<LoadingPopupController>()) {
        PruneDestroyedModals();
        const auto staysOpen = [](const PopupController& modal) {
            return Is<LoadingPopupController>(modal) && !modal._closing;
        };
        // One that is already closing does not count, as its clouds are about to leave; a new one
        // opens instead.
        if (const Ref<PopupController> open = NewestModal(staysOpen)) co_return open->_handle;
    }
    co_await OpenModalAsync(request);
    co_return request.handle;
}

Task<> PopupService::OpenModalAsync(Request request) {
    // A request that fails before its popup exists must not leave its caller waiting for the handle.
    ScopeExit abandon([&] { request.handle.MarkClosed(); });
    // Taken before the tutorial wait and held until the popup is open, so `IsBusy` is true
    // throughout, though `_modals` does not list it yet.
    UiInteractionLock::Lease lease = _uiLock.Acquire();
    co_await WaitForTutorialIdleAsync(request.controllerType.Name(), request.ct);
    // The caller may have closed the handle during the wait; nothing has been spawned so far, so
    // there is nothing to remove.
    if (request.handle.IsClosed()) co_return;

    const Ref<PopupController> controller = Spawn(request, ResolveLayer(request.showData, UILayerType::Modal));
    co_await OpenOrDiscardAsync(controller, request.ct);
    // From here the handle belongs to an open popup and must end only when that popup closes.
    abandon.Dismiss();
    lease.Dispose();
    // No await separates this from the lock's release, so no other coroutine runs in a gap where
    // neither stands for the popup.
    _modals.push_back(controller);
}

Task<> PopupService::OpenPreparedModal(Ref<PopupController> controller, CancellationToken ct, bool waitForTutorial) {
    // A popup that shows a change still in an open batch (a reward's reveal) goes with that change if the disk
    // refuses it: the player is never shown what was put back.
    if (Preferences::Batch::IsOpen()) ct = UndoneWithBatch(ct);
    // Here the wait comes before the lock, unlike in `OpenModalAsync`: a prepared popup does not
    // lock the interface while a tutorial runs.
    if (waitForTutorial) co_await WaitForTutorialIdleAsync(NameOf(*controller), ct);
    UiInteractionLock::Lease lease = _uiLock.Acquire();
    co_await OpenOrDiscardAsync(controller, ct);
    lease.Dispose();
    _modals.push_back(controller);
}

Task<> PopupService::WaitForTutorialIdleAsync(std::string controllerName, CancellationToken ct) {
    const auto& allowed = _tutorialGate.AllowedPopupType;
    // Checked again after each yield, so a popup type that the tutorial allows midway gets through
    // without waiting for its end.
    while (_tutorialGate.IsRunning && !(allowed && allowed->Name() == controllerName))
        co_await Yield(ct);
}

Task<> PopupService::OpenOrDiscardAsync(Ref<PopupController> controller, CancellationToken ct) {
    // Name and handle are copied now, because the controller may be gone by the time the open has
    // failed.
    const std::string name = NameOf(*controller);
    const PopupHandle handle = controller->_handle;
    // The maximum keeps the mark from moving back: if a request of frame 120 opens first and one
    // of frame 100 after it, the value stays 120.
    _latestShownRequestFrame = std::max(_latestShownRequestFrame, handle._state->requestFrame);
    const Outcome<> opened = co_await controller->OpenAsync(ct).Settled();
    if (opened.Succeeded()) co_return Log::Info("[PopupService] Opened '{}'.", name);

    Log::Warning("[PopupService] '{}' did not finish opening ({}) — removed.", name, ExceptionTypeName(opened.Error()));
    // An outcome that neither succeeded nor failed leaves only the warning above, without an
    // exception in the log.
    if (opened.Failed()) Log::Exception(opened.Error());
    handle.MarkClosed();
    // Ending the handle may have resumed a waiter that destroyed the popup, hence the test.
    if (controller) controller->GetNode().Destroy();
    // The caller must learn of it too: the throw keeps the popup out of `_modals`.
    opened.Rethrow();
}

// Closing

Task<> PopupService::ClosePopup(Ref<PopupController> controller, CancellationToken ct) {
    if (!controller) co_return;
    // A second caller does not repeat the flow; it waits until the first has destroyed the popup
    // and the reference turns empty.
    if (controller->IsClosing()) co_return co_await WaitWhile([&] { return static_cast<bool>(controller); }, ct);

    // The popup goes even when a hook fails: one that stayed would hold up every later transition.
    const PopupHandle handle = controller->_handle;
    const Outcome<> closed = co_await controller->CloseAsync(ct).Settled();
    // Taken off the list before the handle ends, so a waiter that resumes at once and asks about
    // open popups no longer finds this one.
    std::erase_if(_modals, [&](const Ref<PopupController>& modal) { return !modal || modal == controller; });
    handle.MarkClosed();
    if (controller) {
        OnPopupClosed.Raise(*controller);
        Log::Info("[PopupService] Closed '{}'.", NameOf(*controller));
        // Tested again, since a handler of `OnPopupClosed` may have destroyed the popup.
        if (controller) controller->GetNode().Destroy();
    }
    // A hook's error reaches the caller only after the clean-up is complete.
    closed.Rethrow();
}

// A modal goes before a scheduled popup, so one call closes one popup at most. The answer is false
// when there was nothing to close; an empty `scheduledType` matches no scheduled popup.
Task<bool> PopupService::TryClose(Ref<PopupController> modal, std::optional<Type> scheduledType, CancellationToken ct) {
    if (modal)
        co_await ClosePopup(modal, ct);
    else if (_currentScheduled && _currentScheduled->controllerType == scheduledType)
        co_await CloseCurrentScheduledAsync();
    else
        co_return false;
    co_return true;
}

// Questions

Ref<PopupController> PopupService::NewestModal(Matches matches) const {
    // Modals are appended as they finish opening, so walking backwards meets the newest first.
    // Destroyed ones are passed over.
    for (const Ref<PopupController>& modal : _modals | std::views::reverse)
        if (modal && matches(*modal)) return modal;
    return {};
}

PopupHandle PopupService::HandleOf(Ref<PopupController> modal, Type scheduledType) const {
    if (modal) return modal->_handle;
    // The default handle counts as closed, so a caller that awaits it goes on at once.
    return _currentScheduled && _currentScheduled->controllerType == scheduledType ? _currentScheduled->handle
                                                                                   : PopupHandle();
}

bool PopupService::HasPopupsBut(Matches ignored, std::optional<Type> ignoredScheduled) const {
    // With `ignoredScheduled` empty, the comparison holds for every type, so no scheduled popup is
    // ignored.
    return std::ranges::any_of(_modals, [&](const auto& modal) { return modal && !ignored(*modal); }) ||
           AnyScheduled([&](Type type) { return type != ignoredScheduled; });
}

bool PopupService::HasPopupsBut(Matches ignored, bool (*ignoredScheduled)(Type)) const {
    return std::ranges::any_of(_modals, [&](const auto& modal) { return modal && !ignored(*modal); }) ||
           AnyScheduled([&](Type type) { return !ignoredScheduled(type); });
}

void PopupService::PruneDestroyedModals() const {
    // The references turn empty when a popup's node is destroyed by other means than `ClosePopup`,
    // which would leave them in the list.
    std::erase_if(_modals, [](const Ref<PopupController>& modal) { return !modal; });
}

bool PopupService::IsBusy() const {
    PruneDestroyedModals();
    // The lock covers what the lists cannot show, such as a modal that is still opening.
    return HasPopupsBut([](const PopupController&) { return false; }, std::nullopt) || _uiLock.IsLocked();
}

bool PopupService::IsBusyIgnoringLoadingPopup() const {
    PruneDestroyedModals();
    // The lock is left out here, so only listed modals other than the loading popup, and scheduled
    // popups, count.
    return HasPopupsBut(Is<LoadingPopupController>, std::nullopt);
}

std::string PopupService::DescribeBusy() const {
    std::vector<std::string> modals, queued;
    // Destroyed entries are shown rather than pruned, so the text gives the list as it stands.
    for (const auto& modal : _modals)
        modals.push_back(modal ? NameOf(*modal) : "<destroyed>");
    for (const Request& request : _queue)
        queued.push_back(request.controllerType.Name());
    return fmt::format("modals=[{}] current={} queue=[{}] uiLock={}", fmt::join(modals, ","),
                       _currentScheduled ? _currentScheduled->controllerType.Name() : "-", fmt::join(queued, ","),
                       _uiLock.IsLocked() ? "True" : "False");
}

// The back key

Ref<PopupController> PopupService::TopPopup() const {
    // Modals are preferred to the scheduled popup. One that is closing is skipped, so a press
    // during its hide animation goes to the popup beneath.
    if (const Ref<PopupController> modal = NewestModal([](const PopupController& c) { return !c._closing; }))
        return modal;
    // The controller is empty while the scheduled request has no popup yet, and then there is no
    // top popup.
    const Ref<PopupController> scheduled = _currentScheduled ? _currentScheduled->handle._state->controller : nullptr;
    return scheduled && !scheduled->_closing ? scheduled : nullptr;
}

void PopupService::Tick() {
    // While the lock is held or a tutorial runs, the press is left untaken.
    if (!Input::BackPressed() || _uiLock.IsLocked() || _tutorialGate.IsRunning) return;
    const Ref<PopupController> top = TopPopup();
    if (!top) return;
    // The popup in front owns the key, so the screen behind it does not go back too. One still coming in takes no
    // press; one without a close button must be answered.
    Input::TakeBack();
    if (top->_revealing) return;
    // Asked before the close button is considered, so something opened inside the popup can take
    // the press even where the popup itself cannot be closed.
    if (top->AnswerBack()) {
        Log::Info("[PopupService] Back is answered inside '{}'.", NameOf(*top));
        return;
    }
    // The press has been taken by now, so a popup that cannot close still keeps it from the screen
    // behind.
    if (!top->_view || !top->_view->CanCloseNow()) return;
    Log::Info("[PopupService] Back closes '{}'.", NameOf(*top));
    // Goes through the view, whose `CloseRequested` leads to `PopupController::Close`, the same
    // way its close buttons take.
    top->_view->RequestClose();
}

} // namespace Vostrelin
