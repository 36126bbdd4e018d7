#pragma once

#include "game/common/IService.h"

namespace Vostrelin {
class ScreenView;

/// Keeps a screen from taking taps for as long as anyone holds its locker.
class ScreenInputLocker {
public:
    explicit ScreenInputLocker(ScreenView& screen);
    ScreenInputLocker(const ScreenInputLocker&) = delete;
    ScreenInputLocker& operator=(const ScreenInputLocker&) = delete;
    ~ScreenInputLocker();

private:
    Ref<ScreenView> _screen;
};

/// Hands every holder of one screen the same locker.
class ScreenInputLockerService : public IService {
public:
    [[nodiscard]] std::shared_ptr<ScreenInputLocker> AddScreenToLock(ScreenView& screen);

private:
    std::map<const ScreenView*, std::weak_ptr<ScreenInputLocker>> _screensDict;
};

} // namespace Vostrelin
