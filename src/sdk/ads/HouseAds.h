#pragma once

#include "engine/async/Task.h"
#include "engine/scene/Node.h"
#include "sdk/ads/IAdSdk.h"

namespace Sdk {

inline constexpr char HouseNetwork[] = "House";

/// Makes one step of a house ad go wrong.
enum class AdFault { None, NoFill, LoadNeverEnds, DisplayFails, ShowNeverEnds, ExpiresOnShow };

/// A card that covers and suspends the game for a few seconds, or until it is closed.
class HouseFullScreenAds final : public IFullScreenAds {
public:
    static constexpr float Seconds = 3;

    HouseFullScreenAds(const std::vector<std::string>& knownUnits, bool rewarded)
        : _knownUnits(knownUnits), _rewarded(rewarded) {}

    void Load(const std::string& adUnitId) override;
    bool IsReady(const std::string& adUnitId) const override { return _ready && _ready->adUnitId == adUnitId; }
    void Show(const std::string& adUnitId, const std::string& placement) override;

    AdFault fault = AdFault::None;

private:
    Engine::Task<> LoadAsync(std::string adUnitId);
    Engine::Task<> ShowAsync(std::optional<AdInfo> ad, std::string adUnitId);
    /// True when it was watched to its end.
    Engine::Task<bool> PlayCardAsync();

    const std::vector<std::string>& _knownUnits;
    bool _rewarded;
    bool _loading = false;
    std::optional<AdInfo> _ready;
    int _shown = 0;
};

/// A strip along the bottom of the window.
class HouseBanner final : public IBannerAds {
public:
    void Create(const std::string& adUnitId) override;
    void SetExtraParameter(const std::string& key, const std::string& value) override;
    void SetBackgroundColor(Engine::Color color) override;
    void SetVisible(bool visible) override;
    Engine::Rect Layout() const override;
    float ScreenDensity() const override;

    AdFault fault = AdFault::None;

private:
    Engine::Task<> LoadAsync();
    float Height() const;
    /// The strip as tall as the ad.
    void FitView() const;

    Engine::Ref<Engine::Node> _view;
    bool _adaptive = true;
    AdInfo _ad;
    bool _paid = false;
};

} // namespace Sdk
