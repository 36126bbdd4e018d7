#pragma once

#include "game/common/IService.h"
#include "game/ui/UILayerProvider.h"
#include "game/ui/UiInteractionLock.h"
#include "game/ui/popups/PopupController.h"
#include "game/ui/popups/PopupShowData.h"

#include <deque>

namespace Vostrelin {
class PopupRegistry;
struct TutorialGate;

/// Something that scheduled popups must not open over, such as a city's intro or a toast. Register it as this.
class IPopupBlocker {
public:
    virtual ~IPopupBlocker() = default;
    virtual bool BlocksPopup(Type controller) const = 0;
};

/// A popup that exists, invisible, so that it can be set up before `OpenPreparedModal`.
template <class TController>
struct PreparedPopup {
    typename TController::Handle handle;
    Ref<TController> controller;
};

/// Creates, opens, closes and counts every popup. A modal opens now and stacks; a scheduled popup waits in a queue
/// for its turn and for a state in which it is allowed.
class PopupService : public IService, public ITickable {
public:
    PopupService(UILayerProvider& uiLayerProvider, PopupRegistry& registry, Container& resolver,
                 TutorialGate& tutorialGate, UiInteractionLock& uiLock, Lazy<IStateTransitionContext> stateContext);

    /// Returns at once; the popup opens in the background.
    template <class TController>
    typename TController::Handle ShowModal(PopupShowData showData = {}, CancellationToken ct = {}) {
        const PopupHandle handle = PopupHandle::Create(*this, Type::Of<TController>());
        OpenModalAsync({Type::Of<TController>(), handle, showData, ct}).Forget();
        return typename TController::Handle(handle);
    }

    /// Ends when the popup has finished opening.
    template <class TController>
    Task<PopupHandle> ShowModalAsync(PopupShowData showData = {}, CancellationToken ct = {}) {
        return ShowModalAsync(
            {Type::Of<TController>(), PopupHandle::Create(*this, Type::Of<TController>()), showData, ct});
    }

    /// `auto [handle, popup] = popups.PrepareModal<T>(); popup->Setup(...); co_await popups.OpenPreparedModal(popup);`
    template <class TController>
    PreparedPopup<TController> PrepareModal(PopupShowData showData = {}) {
        const Ref<PopupController> controller =
            Prepare({Type::Of<TController>(), PopupHandle::Create(*this, Type::Of<TController>()), showData});
        return {typename TController::Handle(controller->_handle), controller.As<TController>()};
    }

    Task<> OpenPreparedModal(Ref<PopupController> controller, CancellationToken ct = {}, bool waitForTutorial = true);

    /// When the request is refused, the handle is closed already.
    template <class TController>
    typename TController::Handle ShowScheduled(PopupShowData showData = {}, CancellationToken ct = {}) {
        const PopupHandle handle = PopupHandle::Create(*this, Type::Of<TController>());
        Schedule({Type::Of<TController>(), handle, showData, ct});
        return typename TController::Handle(handle);
    }

    /// As `ShowScheduled<T>`, for a class that the caller names without knowing it, as a lower layer opens the shop.
    PopupHandle ShowScheduled(Type controller, PopupShowData showData = {}, CancellationToken ct = {}) {
        const PopupHandle handle = PopupHandle::Create(*this, controller);
        Schedule({controller, handle, showData, ct});
        return handle;
    }

    /// Closes the newest open modal of that class; false when there is none.
    template <class TController>
    Task<bool> TryCloseModal(CancellationToken ct = {}) {
        return TryClose(NewestModal(Is<TController>), std::nullopt, ct);
    }

    /// Like `TryCloseModal`, or else closes the scheduled popup on screen if it is exactly that class.
    template <class TController>
    Task<bool> TryClose(CancellationToken ct = {}) {
        return TryClose(NewestModal(Is<TController>), Type::Of<TController>(), ct);
    }

    /// As `TryClose<T>`, for a class that the caller names without knowing it.
    Task<bool> TryClose(Type controller, CancellationToken ct = {}) {
        return TryClose(
            NewestModal([controller](const PopupController& c) { return TypeName(typeid(c)) == controller.Name(); }),
            controller, ct);
    }

    /// Waits for the popup that `TryClose` would close.
    template <class TController>
    Task<> WaitUntilClosed(CancellationToken ct = {}) {
        return HandleOf(NewestModal(Is<TController>), Type::Of<TController>()).Closed().WithCancellation(ct);
    }

    template <class TController>
    bool IsScheduled() const {
        return AnyScheduled([](Type type) { return type == Type::Of<TController>(); });
    }

    /// Whether a popup is open or waiting, or the interface is locked.
    bool IsBusy() const;
    /// Here the lock does not count either.
    bool IsBusyIgnoringLoadingPopup() const;
    /// As `IsBusy`, but popups of these classes do not count.
    template <class... TControllers>
    bool IsBusyIgnoring() const {
        PruneDestroyedModals();
        return HasPopupsBut([](const PopupController& c) { return (Is<TControllers>(c) || ...); },
                            [](Type type) { return ((type == Type::Of<TControllers>()) || ...); }) ||
               _uiLock.IsLocked();
    }

    std::string DescribeBusy() const;

    /// The popup in front: the newest modal, else the scheduled popup on screen, passing over those already closing;
    /// none when there is no other.
    Ref<PopupController> TopPopup() const;
    /// Escape, or a phone's back key, closes the popup in front as its close button would, unless something opened
    /// inside that popup answers it first. It does nothing while the interface is locked, a lesson runs, or that popup
    /// offers no close button that could be pressed now.
    void Tick() override;

    /// Of the popups that have come on screen, the latest frame in which one was asked for; -1 before any.
    int64_t LatestShownRequestFrame() const { return _latestShownRequestFrame; }

    /// Drops the queued requests that do not belong to the target state or are no longer wanted, and closes the shown
    /// one if the same holds of it.
    Task<> ReconcileForTransitionAsync(Type targetState);

    Task<> ClosePopup(Ref<PopupController> controller, CancellationToken ct = {});

    /// Raised just before the popup's node is destroyed.
    Event<PopupController&> OnPopupClosed;

private:
    struct Request {
        Type controllerType;
        PopupHandle handle;
        PopupShowData showData;
        CancellationToken ct;
        /// Where a scheduled popup opens, chosen when it is asked for.
        UILayerType layer = UILayerType::Popup;
    };
    using Matches = std::function<bool(const PopupController&)>;

    template <class TController>
    static bool Is(const PopupController& controller) {
        return dynamic_cast<const TController*>(&controller) != nullptr;
    }

    /// The preloader's layer when the popup asks for it and the canvas has one, else `defaultLayer`.
    UILayerType ResolveLayer(const PopupShowData& showData, UILayerType defaultLayer) const;
    Ref<PopupController> Spawn(const Request& request, UILayerType layerType);
    Ref<PopupController> Prepare(const Request& request);
    Task<PopupHandle> ShowModalAsync(Request request);
    Task<> OpenModalAsync(Request request);
    Task<> OpenOrDiscardAsync(Ref<PopupController> controller, CancellationToken ct);
    Task<> WaitForTutorialIdleAsync(std::string controllerName, CancellationToken ct);
    Task<bool> TryClose(Ref<PopupController> modal, std::optional<Type> scheduledType, CancellationToken ct);
    Ref<PopupController> NewestModal(Matches matches) const;
    /// Forgets the modals destroyed from outside, as with their scene, before they are counted.
    void PruneDestroyedModals() const;
    PopupHandle HandleOf(Ref<PopupController> modal, Type scheduledType) const;
    bool HasPopupsBut(Matches ignored, std::optional<Type> ignoredScheduled) const;
    bool HasPopupsBut(Matches ignored, bool (*ignoredScheduled)(Type)) const;

    void Schedule(Request request);
    Task<> TryRunNextScheduled();
    std::optional<Request> DequeueNextRunnable();
    Task<> ShowScheduledAsync(Request request);
    Task<> CloseCurrentScheduledAsync();
    std::optional<Type> ResolveGateState() const;
    bool AnyScheduled(const std::function<bool(Type)>& matches) const;

    UILayerProvider& _uiLayerProvider;
    PopupRegistry& _registry;
    Container& _resolver;
    TutorialGate& _tutorialGate;
    UiInteractionLock& _uiLock;
    Lazy<IStateTransitionContext> _stateContext;

    /// In the order in which they finished opening. Entries may be destroyed from outside.
    mutable std::vector<Ref<PopupController>> _modals;
    std::deque<Request> _queue;
    std::optional<Request> _currentScheduled;
    bool _scheduledRunning = false;
    int64_t _latestShownRequestFrame = -1;
};

} // namespace Vostrelin
