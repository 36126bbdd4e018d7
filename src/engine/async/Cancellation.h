#pragma once

#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>

namespace Engine {

/// Thrown into a flow whose wait was cancelled. It is no `std::exception`, so `catch (const std::exception&)`
/// handles failures and lets cancellation pass; `catch (...)` takes both.
struct Cancelled {};

/// Whether that error is a `Cancelled`.
bool IsCancellation(const std::exception_ptr& error);

namespace Detail {
struct CancellationState;
}

/// Removes its callback from the token when it goes out of scope.
class [[nodiscard]] CancellationRegistration {
public:
    CancellationRegistration() = default;
    explicit CancellationRegistration(std::shared_ptr<std::function<void()>> callback)
        : _callback(std::move(callback)) {}

private:
    std::shared_ptr<std::function<void()>> _callback;
};

/// Tells a flow to stop. A default token is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;

    bool IsCancelled() const;
    bool CanBeCancelled() const { return _state != nullptr; }
    void ThrowIfCancelled() const;

    /// Calls back inside `Cancel`, or at once when the token is already cancelled.
    CancellationRegistration Register(std::function<void()> callback) const;

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<Detail::CancellationState> state) : _state(std::move(state)) {}

    std::shared_ptr<Detail::CancellationState> _state;
};

/// Makes and cancels tokens. Copies share one state; dropping a source cancels nothing.
class CancellationSource {
public:
    CancellationSource();
    /// A source that is also cancelled with any of `parents`.
    static CancellationSource Linked(std::initializer_list<CancellationToken> parents);

    CancellationToken Token() const { return CancellationToken(_state); }
    bool IsCancelled() const { return Token().IsCancelled(); }

    void Cancel();
    /// Cancels after that much real time.
    void CancelAfter(double seconds);

    /// Cancels the tokens given out so far and starts afresh, linked to `parent`. This is how a flow is restarted:
    /// `PatrolAsync(_patrol.Restart(DestroyToken())).Forget();`
    CancellationToken Restart(const CancellationToken& parent = {});

private:
    std::shared_ptr<Detail::CancellationState> _state;
};

} // namespace Engine
