/*
 * Counts the holds on the interface and raises OnLockChanged when the first is taken and the last
 * given back; each Lease stands for one hold.
 */
#include "game/ui/UiInteractionLock.h"

#include "engine/core/Runtime.h"

namespace Vostrelin {

UiInteractionLock::Lease UiInteractionLock::Acquire() {
    Lease lease;
    lease._owner = _link;
    if (++_holds <= 1) OnLockChanged.Raise(true);
    return lease;
}

void UiInteractionLock::Release() {
    if (_holds == 0) return; // the count never goes below nought
    if (--_holds == 0 && !Runtime::Current().IsShuttingDown()) OnLockChanged.Raise(false);
}

// The parameter takes the old hold away and releases it when destroyed.
UiInteractionLock::Lease& UiInteractionLock::Lease::operator=(Lease other) noexcept {
    std::swap(_owner, other._owner);
    return *this;
}

UiInteractionLock::Lease::~Lease() {
    // An exception leaving a destructor would end the program, and listeners run inside this call.
    try {
        Dispose();
    } catch (...) {
        LogCurrentException();
    }
}

void UiInteractionLock::Lease::Dispose() {
    // Emptied before the release, so a second Dispose does nothing.
    if (const Ref<Link> owner = std::exchange(_owner, nullptr)) owner->lock.Release();
}

} // namespace Vostrelin
