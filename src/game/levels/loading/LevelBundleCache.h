#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// The remote document "level_bundle_cache".
struct LevelBundleCacheRemoteConfig {
    bool Enabled = true;

    /// What cannot be read keeps its default, and adds to `problems`.
    static bool IsEnabled(const std::string& json, std::vector<std::string>& problems);
    void Describe(Fields& f) { f("Enabled", Enabled); }
};

/// Keeps the device's cache of downloaded levels small.
class LevelBundleCache {
public:
    /// Clears the bundles of `levelKeys` that none of `keepKeys` needs; the first time, also those that the catalogue
    /// no longer lists. Never throws.
    void KeepOnly(const std::vector<std::string>& keepKeys, const std::vector<std::string>& levelKeys);

private:
    bool CleanupEnabled();

    bool _staleCleaned = false;
    bool _offLogged = false;
};

} // namespace Vostrelin
