/*
 * Listens to the session's StorageFull event and opens a modal popup the first time it is raised.
 */
#include "game/backend/ServerFullNotice.h"

#include "game/backend/PlayFabSession.h"
#include "game/ui/popups/ErrorPopupController.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

ServerFullNotice::ServerFullNotice(PlayFabSession& session, PopupService& popups) : _session(session), _popups(popups) {
    session.StorageFull.Subscribe(this, [this] {
        Log::Warning("[Backend] The server's disk is full: it did not keep what it was sent");
        // The flag is set before the popup opens, so a second event during the wait for the next
        // frame opens no other; later ones are just logged.
        if (!std::exchange(_shown, true)) ShowAsync(_cts.Token()).Forget();
    });
}

ServerFullNotice::~ServerFullNotice() {
    // Both steps are needed: a pending ShowAsync and the subscribed handler use this object's
    // members.
    _cts.Cancel();
    _session.StorageFull.Unsubscribe(this);
}

Task<> ServerFullNotice::ShowAsync(CancellationToken ct) {
    co_await NextFrame(ct); // not within the call that failed
    const auto [handle, popup] = _popups.PrepareModal<ErrorPopupController>(PopupShowData().OnPreloaderCanvas());
    popup->Configure(std::string(Header), std::string(Message), "Ok");
    co_await _popups.OpenPreparedModal(popup, ct, false);
    co_await handle.Closed();
}

} // namespace Vostrelin
