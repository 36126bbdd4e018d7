#pragma once

#include "game/common/Game.h"

#include <any>

namespace Vostrelin {

class PopupController;
class PopupService;

/// What the caller keeps of a popup request. Copies share it. A default handle stands for no popup, and is closed.
class PopupHandle {
public:
    /// Ends when the popup has finished closing, or the request has ended without one.
    Task<> Closed() const { return _state ? _state->closed.GetTask() : Task<>{}; }
    bool IsClosed() const { return Closed().IsDone(); }
    /// A default handle, which no request made.
    bool IsEmpty() const { return !_state; }
    /// The class name of the popup's controller, as "PiggyBankPopupController"; empty for a default handle.
    std::string PopupName() const { return _state ? _state->controllerType.Name() : std::string(); }
    /// Starts closing the popup. A request that has no popup yet is withdrawn.
    void Close() const;
    /// Copies of one request are equal.
    bool operator==(const PopupHandle& other) const { return _state == other._state; }

protected:
    /// Empty when the popup closed without a result. Never ends later than `Closed`.
    Task<std::any> AnyResult() const { return _state ? _state->result.GetTask() : TaskFromResult(std::any()); }

private:
    friend class PopupController;
    friend class PopupService;

    struct State {
        PopupService& service;
        Type controllerType;
        Ref<PopupController> controller;
        CompletionSource<> closed;
        CompletionSource<std::any> result;
        /// The frame in which the popup was asked for.
        int64_t requestFrame = Time::FrameCount();
    };

    static PopupHandle Create(PopupService& service, Type controllerType);
    void MarkClosed() const;

    std::shared_ptr<State> _state;
};

/// The handle of a popup that produces a value.
template <class TResult>
class ResultPopupHandle : public PopupHandle {
public:
    ResultPopupHandle() = default;
    explicit ResultPopupHandle(PopupHandle handle) : PopupHandle(std::move(handle)) {}

    /// What the popup gave to `Complete`; `TResult{}` when it closed without.
    Task<TResult> Result() const { return Unwrap(AnyResult()); }

private:
    static Task<TResult> Unwrap(Task<std::any> pending) {
        const std::any result = co_await pending;
        co_return result.has_value() ? std::any_cast<TResult>(result) : TResult{};
    }
};

} // namespace Vostrelin
