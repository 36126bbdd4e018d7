/*
 * Counts a level as downloaded when the content system has zero bytes left to fetch for its key.
 */
#include "game/levels/loading/LevelDownloadCheck.h"

#include "engine/content/OnDemandContent.h"
#include "game/common/Game.h"

namespace Vostrelin {

bool LevelDownloadCheck::IsDownloaded(const std::string& key) const {
    try {
        return !SimulateMissing && OnDemandContent::Current().DownloadSize(key) == 0;
    } catch (const std::exception& error) {
        Log::Warning("[LevelDownloadCheck] Download size of {} not read: {}", key, error.what());
        // An unreadable size counts as missing, so the caller gets an answer instead of an
        // exception.
        return false;
    }
}

} // namespace Vostrelin
