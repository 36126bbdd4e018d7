/*
 * Puts the catalogue saved on disk into use first, then asks the host for the current one, so a
 * failed download leaves the saved one in place. A small hash file is fetched ahead of the
 * catalogue and spares the larger download when the cached text already matches. Failed requests
 * go to the router, whose answer decides whether another round is worth making.
 */
#include "game/backend/content/ContentCatalogLoader.h"

#include "engine/content/OnDemandContent.h"
#include "engine/core/Crypto.h"
#include "engine/core/Strings.h"
#include "engine/net/Network.h"
#include "engine/platform/Files.h"
#include "game/backend/content/ContentHostRouter.h"

namespace Vostrelin {
namespace {

constexpr double TimeoutSeconds = 4;
constexpr size_t MaxCatalogBytes = 1024 * 1024;

std::string HashOf(std::string_view text) {
    return Crypto::ToHex(Crypto::Sha256(text));
}

} // namespace

Task<> ContentCatalogLoader::Initialize(CancellationToken ct) {
    const auto cachePath = Files::DataPath(CatalogFile);
    std::string cached;
    try {
        cached = Files::Read(cachePath).value_or("");
        if (!cached.empty()) Use(cached);
    } catch (const std::exception& error) {
        Log::Warning("[ContentCatalog] The cached catalogue is unreadable: {}", error.what());
    }

    // At most one round per host. The address asked for stays the same after a switch, since
    // CatalogPrefix() does not follow the active host; the router's URL override maps it to that
    // host.
    for (size_t attempt = 0; attempt < _router.Hosts().size() && Network::IsReachable(); ++attempt) {
        try {
            const std::string text = co_await FetchAsync(cached).WithCancellation(ct);
            // Parsed before it is written, so a text that makes Use() throw never replaces the
            // cached copy.
            Use(text);
            if (text != cached) Files::Write(cachePath, text);
            co_return;
        } catch (const std::exception& error) {
            Log::Warning("[ContentCatalog] No catalogue from the host: {}", error.what());
            const auto request = HttpError::ResponseOf(std::current_exception());
            if (!request || !_router.ReportFailedRequest(*request)) co_return;
        }
    }
}

Task<std::string> ContentCatalogLoader::FetchAsync(std::string cached) const {
    const std::string hash = Strings::Trim(co_await DownloadAsync("catalog.hash"));
    if (hash == HashOf(cached)) co_return cached;
    const std::string text = co_await DownloadAsync(CatalogFile);
    // Catches a cut or altered transfer, and a hash and catalogue that belong to different
    // releases.
    if (hash != HashOf(text)) throw std::runtime_error("The catalogue is damaged");
    co_return text;
}

Task<std::string> ContentCatalogLoader::DownloadAsync(std::string file) const {
    HttpRequest request;
    request.url = _router.CatalogPrefix() + file;
    request.timeoutSeconds = TimeoutSeconds;
    request.maxResponseBytes = MaxCatalogBytes;
    return OnDemandContent::Current().Download(std::move(request));
}

void ContentCatalogLoader::Use(const std::string& text) const {
    OnDemandContent::Current().SetCatalog(_router.CatalogPrefix(), FromJsonText<ContentCatalog>(text));
}

} // namespace Vostrelin
