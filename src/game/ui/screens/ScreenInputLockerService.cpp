#include "game/ui/screens/ScreenInputLockerService.h"

#include "game/ui/screens/ScreenView.h"

namespace Vostrelin {
ScreenInputLocker::ScreenInputLocker(ScreenView& screen) : _screen(screen) {
    Log::Info("ScreenInputLocker: {} disabled. _lockerCount 1", TypeName(typeid(screen)));
    screen.EnableInteractions(false);
}

ScreenInputLocker::~ScreenInputLocker() {
    ScreenView* const screen = _screen.Get();
    if (!screen) return;
    Log::Info("ScreenInputLocker: {} enabled. _lockerCount 0", TypeName(typeid(*screen)));
    try {
        screen->EnableInteractions(true);
    } catch (...) {
        LogCurrentException();
    }
}

std::shared_ptr<ScreenInputLocker> ScreenInputLockerService::AddScreenToLock(ScreenView& screen) {
    std::erase_if(_screensDict, [](const auto& entry) { return entry.second.expired(); });
    std::shared_ptr<ScreenInputLocker> locker = _screensDict[&screen].lock();
    if (!locker) _screensDict[&screen] = locker = std::make_shared<ScreenInputLocker>(screen);
    return locker;
}

} // namespace Vostrelin
