#pragma once

#include <string>

namespace Vostrelin {

/// Tells whether a level could be loaded without the network.
class LevelDownloadCheck {
public:
    /// A developer's switch: nothing counts as downloaded.
    bool SimulateMissing = false;

    bool IsDownloaded(const std::string& key) const;
};

} // namespace Vostrelin
