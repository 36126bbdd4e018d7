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
    /// How many hold the screen now.
    uint8_t LockerCount() const { return _lockerCount; }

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
    /// The same, for a caller that may have no screen: then false, an error logged, and no hold.
    [[nodiscard]] bool TryAddScreenToLock(ScreenView* screen, Hold& locker);

    /// Whether the screen has a holder.
    bool IsScreenLocked(const ScreenView& screen) const;
    /// Whether a screen of exactly that class has a holder.
    bool IsScreenLocked(Type screenType) const;
    /// Forgets the screen's locker without letting any holder go and without touching the screen: its holders
    /// still give it its taps back, and the next lock makes a locker of its own.
    void RemoveScreen(const ScreenView& screen);

private:
    void OnLockerDisposed(ScreenInputLocker& locker, ScreenView& screen);

    std::map<const ScreenView*, std::shared_ptr<ScreenInputLocker>> _screensDict;
};

} // namespace Vostrelin
