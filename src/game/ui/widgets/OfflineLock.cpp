/*
 * Polls whether offline play is active, and locks or unlocks a control to match. Locking greys the
 * control and lays an invisible button over it, which answers taps with a shake and a message;
 * unlocking undoes both. Listeners hear only of actual flips.
 */
#include "game/ui/widgets/OfflineLock.h"

#include "engine/ui/controls/Button.h"
#include "game/device/connectivity/OfflinePlay.h"
#include "game/ui/widgets/GreyedOutLook.h"

namespace Vostrelin {

REGISTER_COMPONENT(OfflineLock);

OfflineLock& OfflineLock::On(Component& target) {
    auto& lock = target.GetNode().GetOrAdd<OfflineLock>();
    if (target.Services()) target.Services()->Inject(lock);
    return lock;
}

void OfflineLock::Describe(Fields& f) {
    f.Optional("_look", _look);
}

void OfflineLock::Update() {
    constexpr float CheckIntervalSec = 0.5f;
    // Unscaled time keeps the check running twice a second even when game time is paused.
    _nextCheck -= Time::UnscaledDeltaTime();
    if (_nextCheck > 0) return;
    _nextCheck = CheckIntervalSec;
    Refresh();
}

void OfflineLock::Refresh() {
    // Without the service the control stays unlocked; the exemption is asked again on each check,
    // so its answer may change.
    const bool shouldLock = _offlinePlay && _offlinePlay->IsActive() && !(Exempt && Exempt());
    if (std::exchange(_locked, shouldLock) == shouldLock) return;
    if (!OwnerDrawsLook) Look().SetGreyed(_locked);
    if (_locked)
        AddCatcher();
    else if (_catcher)
        _catcher->Destroy();
    // Raised last, so listeners find the look and the catcher already switched.
    Changed.Raise();
}

void OfflineLock::AddCatcher() {
    // As the last child it lies over the control, and swallows its taps.
    const Json catcher = {{"name", "OfflineLockCatcher"},
                          {"UiRect", Json::object()},
                          {"Button", Json::object()},
                          {"LayoutElement", {{"ignore", true}}}};
    _catcher = Instantiate(Template::FromJson(catcher), GetNode());
    _catcher->Require<Button>().clicked.Subscribe(this, [this] {
        Look().Shake();
        _offlinePlay->ShowFeatureLocked();
    });
}

GreyedOutLook& OfflineLock::Look() const {
    return _look ? *_look : GetNode().GetOrAdd<GreyedOutLook>();
}

} // namespace Vostrelin
