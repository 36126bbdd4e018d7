/*
 * Fetches content bundles when a key is first needed and feeds their documents to Content. Load
 * hands out a shared handle and starts RunLoad, which takes each bundle of the key from the disk
 * cache or the host, checks its hash, installs it and finally opens the key's own document. The
 * loads are remembered by weak pointers, so the table itself keeps none alive. The installed
 * hashes record what is already in memory; clearing the cache touches only files, not installed
 * documents. The catalogue must be set before a load that depends on it.
 */
#include "engine/content/OnDemandContent.h"

#include "engine/content/Content.h"
#include "engine/core/Crypto.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

constexpr double BundleTimeoutSeconds = 120;
/// Room beyond a small bundle's size, so that a host's refusal still arrives with its status.
constexpr size_t ErrorPageBytes = 64 * 1024;

fs::path CacheFolder() {
    return Files::DataPath("bundles");
}
fs::path CachePath(const ContentBundle& bundle) {
    return CacheFolder() / bundle.name / bundle.hash;
}
bool IsCached(const ContentBundle& bundle) {
    return fs::is_regular_file(CachePath(bundle));
}

void Verify(const ContentBundle& bundle, std::string_view bytes) {
    // The texts are compared exactly, so the catalogue's hash must use the same letter case as
    // ToHex.
    if (Crypto::ToHex(Crypto::Sha256(bytes)) == bundle.hash) return;
    fs::remove(CachePath(bundle));
    throw std::runtime_error(fmt::format("The bundle '{}' is damaged", bundle.name));
}

/// The cached bytes, when they are still the bundle's. A file that changed since it was downloaded, or anything else
/// in its place, is removed, so that the bundle is fetched again.
std::optional<std::string> ReadCached(const ContentBundle& bundle) {
    const fs::path path = CachePath(bundle);
    // Looks at a link itself rather than its target, so a dangling link also counts as something
    // to remove.
    if (!fs::exists(fs::symlink_status(path))) return std::nullopt;
    std::optional<std::string> bytes;
    // A file that cannot be read leaves the bytes empty and is then treated like a damaged one.
    try {
        if (IsCached(bundle)) bytes = Files::Read(path);
    } catch (const std::system_error&) {
    }
    if (bytes && Crypto::ToHex(Crypto::Sha256(*bytes)) == bundle.hash) return bytes;
    Log::Warning("[OnDemandContent] The cached bundle '{}' is damaged and is fetched again.", bundle.name);
    // Whatever stands here may be a folder. It has to go, because RunLoad downloads only when
    // IsCached is false.
    fs::remove_all(path);
    return std::nullopt;
}

void Install(const ContentBundle& bundle, std::string_view bytes) {
    // The whole bundle is parsed before anything is provided, so malformed JSON installs nothing.
    const Json documents = ParseJson(bytes, bundle.name);
    for (const auto& document : documents.items())
        Content::Provide(document.key(), document.value());
}

} // namespace

void OnDemandContent::SetCatalog(std::string baseUrl, ContentCatalog catalog) {
    _baseUrl = std::move(baseUrl);
    _catalog = std::move(catalog);
}

ContentHandle OnDemandContent::Load(const std::string& key) {
    SharedLoad load = _loads[key].lock();
    // A failed load is replaced even while handles to it remain; those keep their failure, and the
    // new caller gets a fresh try.
    if (!load || load->completion.Status() == TaskStatus::Failed) {
        // The total is fixed at the start, from what is not cached then: bundles of 300 and 200
        // bytes with the first one cached give 200.
        load = std::make_shared<ContentHandle::Load>(
            ContentHandle::Load{.key = key, .status = {.totalBytes = DownloadSize(key)}});
        _loads[key] = load;
        // RunLoad holds its own share, so releasing every handle does not take the record from a
        // running download.
        load->completion = RunLoad(load);
    }
    return ContentHandle(load);
}

bool OnDemandContent::IsInUse(const std::string& key) const {
    const auto found = _loads.find(key);
    const SharedLoad load = found == _loads.end() ? nullptr : found->second.lock();
    return load && load->completion.Status() != TaskStatus::Failed;
}

int64_t OnDemandContent::DownloadSize(const std::string& key) const {
    int64_t size = 0;
    // Only the file's presence counts here; its hash is checked during the load.
    for (const ContentBundle& bundle : BundlesOf(key))
        if (!IsCached(bundle)) size += bundle.size;
    return size;
}

std::set<std::string> OnDemandContent::BundleNames(const std::string& key) const {
    std::set<std::string> names;
    for (const ContentBundle& bundle : BundlesOf(key))
        names.insert(bundle.name);
    return names;
}

bool OnDemandContent::ClearCachedBundle(const std::string& name) {
    const auto bundle = std::ranges::find(_catalog.bundles, name, &ContentBundle::name);
    // A name outside the catalogue counts as cleared, and nothing is deleted for it.
    if (bundle == _catalog.bundles.end()) return true;
    // A bundle can serve several keys, and a load of any one of them protects it.
    if (std::ranges::any_of(bundle->keys, [this](const std::string& key) { return IsInUse(key); })) return false;
    // The folder of the name holds one file per hash, so this removes old versions too.
    fs::remove_all(CacheFolder() / name);
    return true;
}

void OnDemandContent::ClearDependencyCache(const std::string& key) {
    // Bundles still in use are skipped, and the rest are cleared all the same.
    for (const std::string& name : BundleNames(key))
        ClearCachedBundle(name);
}

void OnDemandContent::CleanStaleBundles() {
    if (!HasCatalog() || !fs::exists(CacheFolder())) return;
    // The files are collected first and deleted later, so the folder does not change while it is
    // being walked. An older hash of a listed bundle is stale as well.
    std::set<fs::path> stale;
    for (const auto& entry : fs::recursive_directory_iterator(CacheFolder()))
        if (entry.is_regular_file()) stale.insert(entry.path());
    for (const ContentBundle& bundle : _catalog.bundles)
        stale.erase(CachePath(bundle));
    for (const fs::path& file : stale)
        fs::remove(file);
}

Task<std::string> OnDemandContent::Download(HttpRequest request) {
    if (urlOverride) urlOverride(request.url);
    HttpResponse response = co_await Http::Send(std::move(request));
    response.ThrowIfFailed();
    co_return std::move(response.body);
}

// Returns copies, so a load suspended in a download keeps its list when SetCatalog replaces the
// catalogue.
std::vector<ContentBundle> OnDemandContent::BundlesOf(const std::string& key) const {
    std::vector<ContentBundle> bundles;
    for (const ContentBundle& bundle : _catalog.bundles)
        if (std::ranges::count(bundle.keys, key) > 0) bundles.push_back(bundle);
    return bundles;
}

Task<> OnDemandContent::RunLoad(SharedLoad load) {
    try {
        for (const ContentBundle& bundle : BundlesOf(load->key)) {
            const bool installed = _installedHashes.contains(bundle.hash);
            std::optional<std::string> bytes = installed ? std::nullopt : ReadCached(bundle);
            // An installed bundle whose file was cleared is downloaded again to refill the cache,
            // but not installed twice. One that is not installed always has its bytes by now, from
            // ReadCached or from here.
            if (!IsCached(bundle)) bytes = co_await DownloadBundle(bundle, load);
            if (!installed) Install(bundle, *bytes);
            // Recorded only after Install succeeds, so a bundle that failed to parse is tried
            // again.
            _installedHashes.insert(bundle.hash);
        }
        Content::Document(load->key); // throws for a key that is missing or malformed
    } catch (const std::exception&) {
        // The hook runs before the rethrow, and so before the task fails for those who wait.
        if (exceptionHook) exceptionHook(load->key, std::current_exception());
        throw;
    }
}

Task<std::string> OnDemandContent::DownloadBundle(ContentBundle bundle, SharedLoad load) {
    // Progress continues from the earlier bundles: after one of 300 bytes, 50 received bytes of
    // the next show as 350.
    const auto onProgress = [load, before = load->status.downloadedBytes](int64_t received, int64_t) {
        load->status.downloadedBytes = before + received;
    };
    std::string bytes = co_await Download({.url = fmt::format("{}{}_{}.bundle", _baseUrl, bundle.name, bundle.hash),
                                           .timeoutSeconds = BundleTimeoutSeconds,
                                           .maxResponseBytes = static_cast<size_t>(bundle.size) + ErrorPageBytes,
                                           .onProgress = onProgress});
    // Checked before it is written, so bytes with the wrong hash never reach the cache.
    Verify(bundle, bytes);
    Files::Write(CachePath(bundle), bytes);
    co_return bytes;
}

} // namespace Engine
