#pragma once

#include "game/common/IService.h"

namespace Vostrelin {
class ScreenView;

/// Keeps one screen from taking taps for as long as it has a holder. Every holder of one screen shares it.
class ScreenInputLocker {
public:
    /// Counts the first holder.
    explicit ScreenInputLocker(ScreenView& screen);
    ScreenInputLocker(const ScreenInputLocker&) = delete;
    ScreenInputLocker& operator=(const ScreenInputLocker&) = delete;

    /// Counts one more holder.
    void AddLocker();
    /// Lets one holder go; the last one gives the screen its taps back.
    void Dispose();

    /// Raised once the last holder has gone and the screen takes taps again.
    Event<ScreenInputLocker&, ScreenView&> Disposed;

private:
    friend class ScreenInputLockerService;

    Ref<ScreenView> _screen;
    uint8_t _lockerCount = 0;
};

/// Hands every holder of one screen the same locker.
class ScreenInputLockerService : public IService {
public:
    /// A hold on the screen's locker, let go of when its last copy goes. Holders of one screen compare equal.
    using Hold = std::shared_ptr<ScreenInputLocker>;

    [[nodiscard]] Hold AddScreenToLock(ScreenView& screen);

private:
    void OnLockerDisposed(ScreenInputLocker& locker, ScreenView& screen);

    std::map<const ScreenView*, std::shared_ptr<ScreenInputLocker>> _screensDict;
};

} // namespace Vostrelin
