/*
 * Clears cached level bundles that the kept levels do not need, unless the remote config turns
 * this off. Content keys are resolved to sets of bundle names, and the kept names are taken out
 * before clearing. The first enabled run also cleans stale bundles.
 */
#include "game/levels/loading/LevelBundleCache.h"

#include "engine/content/OnDemandContent.h"
#include "game/config/FallbackRemoteConfigProvider.h"
#include "game/config/LenientConfigReader.h"
#include "game/config/RemoteConfigKeys.h"

namespace Vostrelin {
namespace {

std::set<std::string> BundlesOf(const std::vector<std::string>& keys) {
    std::set<std::string> names;
    for (const std::string& key : keys)
        names.merge(OnDemandContent::Current().BundleNames(key));
    return names;
}

void ClearAllBut(const std::set<std::string>& kept, std::set<std::string> bundles) {
    // Levels can share bundles: with {a, b} kept and {b, c} given, only c is cleared.
    std::erase_if(bundles, [&](const std::string& name) { return kept.contains(name); });
    for (const std::string& name : bundles)
        if (!OnDemandContent::Current().ClearCachedBundle(name))
            Log::Warning("[LevelBundleCache] '{}' is still in use, kept in the cache.", name);
    Log::Info("[LevelBundleCache] kept {} bundles of the loaded and the saved level, cleared {} of the others.",
              kept.size(), bundles.size());
}

void CleanStaleBundles() {
    try {
        if (OnDemandContent::Current().HasCatalog())
            OnDemandContent::Current().CleanStaleBundles();
        else
            Log::Info("[LevelBundleCache] no catalog was loaded from a file: stale bundles are not cleaned.");
    } catch (const std::exception& error) {
        Log::Warning("[LevelBundleCache] stale bundles not cleaned: {}", error.what());
    }
}

} // namespace

bool LevelBundleCacheRemoteConfig::IsEnabled(const std::string& json, std::vector<std::string>& problems) {
    try {
        // An empty document means enabled and is not parsed, so it reports no problem.
        return json.empty() ||
               LenientConfigReader::Read<LevelBundleCacheRemoteConfig>(ParseJson(json), &problems).Enabled;
    } catch (const JsonError& error) {
        problems.push_back(std::string("not JSON, defaults used: ") + error.what());
        return true;
    }
}

bool LevelBundleCache::CleanupEnabled() {
    std::vector<std::string> problems;
    const bool enabled = LevelBundleCacheRemoteConfig::IsEnabled(
        FallbackRemoteConfigProvider::GetJson(RemoteConfigKeys::LevelBundleCache), problems);
    for (const std::string& problem : problems)
        Log::Warning("[LevelBundleCache] 'level_bundle_cache': {}", problem);
    // The exchange runs only when cleanup is off, so the notice appears once per object however
    // often the config is read.
    if (!enabled && !std::exchange(_offLogged, true))
        Log::Info("[LevelBundleCache] off by 'level_bundle_cache': no bundles are cleared.");
    return enabled;
}

void LevelBundleCache::KeepOnly(const std::vector<std::string>& keepKeys, const std::vector<std::string>& levelKeys) {
    if (!CleanupEnabled()) return;
    try {
        // Both sets are resolved before anything is cleared, so a failed lookup leaves the cache
        // untouched. The stale cleanup below still runs after such a failure.
        ClearAllBut(BundlesOf(keepKeys), BundlesOf(levelKeys));
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    // The flag is set before the attempt, so a failed cleanup is not repeated by this object. A
    // disabled run returns earlier and does not use it up.
    if (!std::exchange(_staleCleaned, true)) CleanStaleBundles();
}

} // namespace Vostrelin
