#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Hears how the city's remote loads went, so that the content's hosts can be chosen: their router answers.
class RemoteLoadReports {
public:
    virtual ~RemoteLoadReports() = default;

    /// `fetchedFromHost`: the load had to download something.
    virtual void ReportRemoteLoadSucceeded(bool fetchedFromHost) = 0;
};

} // namespace Vostrelin
