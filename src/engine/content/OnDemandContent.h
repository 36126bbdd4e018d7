#pragma once

#include "engine/content/ContentCatalog.h"
#include "engine/content/ContentHandle.h"
#include "engine/core/Runtime.h"
#include "engine/net/Http.h"

#include <map>
#include <set>

namespace Engine {

/// Content that is loaded when it is needed. A key is a content path. One that the catalogue lists is downloaded from
/// the host, checked against its hash and cached in the data folder by name and hash; any other is in the content
/// folder.
class OnDemandContent final : public System {
public:
    static OnDemandContent& Current() { return GetSystem<OnDemandContent>(); }

    /// May change each URL before its request is sent.
    std::function<void(std::string& url)> urlOverride;
    /// Hears of each failed load before those who wait for it do.
    std::function<void(const std::string& key, const std::exception_ptr& error)> exceptionHook;

    /// A bundle is then fetched from `baseUrl` + "NAME_HASH.bundle".
    void SetCatalog(std::string baseUrl, ContentCatalog catalog);
    bool HasCatalog() const { return !_baseUrl.empty(); }

    /// Starts a load, or shares the one of that key that is running or held. A failed load is never shared.
    ContentHandle Load(const std::string& key);
    /// True while a load of the key is running or has a handle.
    bool IsInUse(const std::string& key) const;

    /// The bytes that loading the key would have to download.
    int64_t DownloadSize(const std::string& key) const;
    std::set<std::string> BundleNames(const std::string& key) const;

    /// Removes every cached version of a bundle. False, with nothing removed, while a load uses it.
    bool ClearCachedBundle(const std::string& name);
    /// Does so for each of the key's bundles.
    void ClearDependencyCache(const std::string& key);
    /// Removes what the catalogue no longer lists. Without a catalogue it removes nothing.
    void CleanStaleBundles();

    /// The body of a GET through `urlOverride`. Fails with an `HttpError`.
    Task<std::string> Download(HttpRequest request);

private:
    using SharedLoad = std::shared_ptr<ContentHandle::Load>;

    std::vector<ContentBundle> BundlesOf(const std::string& key) const;
    Task<> RunLoad(SharedLoad load);
    Task<std::string> DownloadBundle(ContentBundle bundle, SharedLoad load);

    std::string _baseUrl;
    ContentCatalog _catalog;
    std::map<std::string, std::weak_ptr<ContentHandle::Load>> _loads;
    std::set<std::string> _installedHashes;
};

} // namespace Engine
