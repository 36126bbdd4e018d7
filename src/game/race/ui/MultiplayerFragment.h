#pragma once

#include "game/ui/fragments/Fragment.h"

namespace Engine {
class Button;
}

namespace Vostrelin {

class FeaturePreviewLock;
class MultiplayerPopups;
class MultiplayerService;
class OfflineLock;
class RaceProfileService;

/// The online races' lobby widget: locked with its city until the feature opens, then the way into the race menu.
class MultiplayerFragment final : public Fragment {
public:
    void Describe(Fields& f) override;

private:
    void Construct() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void RefreshLock();
    void Prefetch();
    void HandleClick();
    bool IsOffline() const;
    bool IsPreview() const;

    Ref<Button> _button;
    Ref<FeaturePreviewLock> _previewLock;
    Ref<OfflineLock> _offlineLock;
    Injected<MultiplayerPopups> _ui{*this};
    Injected<RaceProfileService> _raceProfile{*this};
    Injected<MultiplayerService> _service{*this};
};

} // namespace Vostrelin
