#pragma once

#include "game/common/IService.h"

namespace Vostrelin {

class FragmentService;
class MultiplayerService;

/// Keeps the races' lobby widget registered exactly while the feature shows, locked or open.
class MultiplayerFeatureGate final : public IService, public IDisposable {
public:
    MultiplayerFeatureGate(MultiplayerService& service, FragmentService& fragments)
        : _service(service), _fragments(fragments) {}

    Task<> PostInitialize(CancellationToken ct) override;
    void Dispose() override;

private:
    void Refresh();

    MultiplayerService& _service;
    FragmentService& _fragments;
};

} // namespace Vostrelin
