#pragma once

#include "game/common/IService.h"

namespace Vostrelin {

class PlayFabSession;
class PopupService;

/// Tells the player, once a run, when the server answers that its disk is full: what the game sent was not kept there,
/// and the device keeps the progress until the server takes it again.
class ServerFullNotice final : public IService {
public:
    static constexpr std::string_view Header = "Oops";
    static constexpr std::string_view Message =
        "The server is out of space and could not keep your last change. Your progress stays on this device, "
        "and goes to the server once it has room again.";

    ServerFullNotice(PlayFabSession& session, PopupService& popups);
    ~ServerFullNotice() override;

    bool WasShown() const { return _shown; }

private:
    Task<> ShowAsync(CancellationToken ct);

    PlayFabSession& _session;
    PopupService& _popups;
    CancellationSource _cts;
    bool _shown = false;
};

} // namespace Vostrelin
