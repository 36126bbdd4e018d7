#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Tells the interface not to take input now; locked while any lease is held. It blocks nothing by itself: widgets
/// that must go inert follow it.
class UiInteractionLock {
public:
    /// One hold on the lock, given back when it goes out of scope.
    class [[nodiscard]] Lease {
    public:
        Lease() = default;
        Lease(Lease&& other) noexcept : _owner(std::exchange(other._owner, nullptr)) {}
        Lease& operator=(Lease other) noexcept;
        ~Lease();

        /// Gives the hold back early.
        void Dispose();
        explicit operator bool() const { return static_cast<bool>(_owner); }

    private:
        friend class UiInteractionLock;
        // A service that is freed after the lock may still hold a lease.
        struct Link : Object {
            explicit Link(UiInteractionLock& lock) : lock(lock) {}
            UiInteractionLock& lock;
        };

        Ref<Link> _owner;
    };

    Lease Acquire();
    bool IsLocked() const { return _holds > 0; }

    Event<bool> OnLockChanged;

private:
    void Release();

    int _holds = 0;
    Lease::Link _link{*this};
};

} // namespace Vostrelin
