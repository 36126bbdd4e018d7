/*
 * Switches a screen's interactions off while it has holders and on again after the last one. Each
 * lock request adds one to the count of the screen's shared locker and returns a `Hold` whose
 * deleter takes that one away. When the count reaches zero, the locker raises `Disposed` and the
 * service drops its entry.
 */
#include "game/ui/screens/ScreenInputLockerService.h"

#include "game/ui/screens/ScreenView.h"

namespace Vostrelin {

ScreenInputLocker::ScreenInputLocker(ScreenView& screen) : _screen(screen), _lockerCount(1) {
    Log::Info("ScreenInputLocker: {} disabled. _lockerCount {}", TypeName(typeid(screen)), _lockerCount);
    screen.EnableInteractions(false);
}

void ScreenInputLocker::AddLocker() {
    // One more would wrap the 8-bit count to 0. The throw comes before any change, so the existing
    // holds still add up.
    if (_lockerCount == std::numeric_limits<uint8_t>::max())
        throw std::overflow_error("ScreenInputLocker: a screen takes at most 255 holders");
    ++_lockerCount;
}

void ScreenInputLocker::Dispose() {
    ScreenView* const screen = _screen.Get();
    // The screen was destroyed, so there is nothing to switch on.
    if (!screen) return;
    if (_lockerCount > 0) --_lockerCount;
    Log::Info("ScreenInputLocker: {} enabled. _lockerCount {}", TypeName(typeid(*screen)), _lockerCount);
    if (_lockerCount > 0) return;
    // This runs inside a `Hold`'s deleter, where an escaping exception would end the program.
    try {
        screen->EnableInteractions(true);
        Disposed.Raise(*this, *screen);
    } catch (...) {
        LogCurrentException();
    }
}

ScreenInputLockerService::Hold ScreenInputLockerService::AddScreenToLock(ScreenView& screen) {
    // A screen destroyed under its lock leaves its entry; another may come to live at its address.
    std::erase_if(_screensDict, [&](const auto& entry) { return !entry.second->_screen; });
    std::shared_ptr<ScreenInputLocker>& locker = _screensDict[&screen];
    if (locker) {
        locker->AddLocker();
    } else {
        locker = std::make_shared<ScreenInputLocker>(screen);
        locker->Disposed.Subscribe(this, &ScreenInputLockerService::OnLockerDisposed);
    }
    // The deleter deletes nothing: it calls `Dispose`, and its captured pointer keeps the locker
    // alive even after the map has dropped it. Copies of one `Hold` share a single count, while
    // two calls make two.
    return Hold(locker.get(), [held = locker](ScreenInputLocker*) { held->Dispose(); });
}

bool ScreenInputLockerService::TryAddScreenToLock(ScreenView* screen, Hold& locker) {
    if (!screen) {
        Log::Error("ScreenInputLockerService screen can't be null.");
        locker.reset();
        return false;
    }
    locker = AddScreenToLock(*screen);
    return true;
}

bool ScreenInputLockerService::IsScreenLocked(const ScreenView& screen) const {
    const auto entry = _screensDict.find(&screen);
    // An entry left by a destroyed screen does not count as locked.
    return entry != _screensDict.end() && entry->second->_screen;
}

bool ScreenInputLockerService::IsScreenLocked(Type screenType) const {
    return std::ranges::any_of(_screensDict, [&](const auto& entry) {
        const ScreenView* const screen = entry.second->_screen.Get();
        return screen && TypeName(typeid(*screen)) == screenType.Name();
    });
}

void ScreenInputLockerService::RemoveScreen(const ScreenView& screen) {
    const auto entry = _screensDict.find(&screen);
    if (entry == _screensDict.end()) return;
    // Otherwise the old locker's last holder would later erase the entry of a new locker made for
    // the same screen.
    entry->second->Disposed.Unsubscribe(this);
    _screensDict.erase(entry);
}

void ScreenInputLockerService::OnLockerDisposed(ScreenInputLocker& locker, ScreenView& screen) {
    locker.Disposed.Unsubscribe(this);
    _screensDict.erase(&screen);
}

} // namespace Vostrelin
