#pragma once

#include "game/common/Game.h"
#include "game/common/IService.h"

namespace Vostrelin {

class ContentHostRouter;

/// Finds out during boot what the content host offers. When no host answers, the last catalogue serves; a game that
/// has never had one plays the content that it came with.
class ContentCatalogLoader final : public IService {
public:
    static constexpr char CatalogFile[] = "catalog.json";

    explicit ContentCatalogLoader(ContentHostRouter& router) : _router(router) {}

    Task<> Initialize(CancellationToken ct) override;

private:
    Task<std::string> FetchAsync(std::string cached) const;
    Task<std::string> DownloadAsync(std::string file) const;
    void Use(const std::string& text) const;

    ContentHostRouter& _router;
};

} // namespace Vostrelin
