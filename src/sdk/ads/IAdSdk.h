#pragma once

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/core/Geometry.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Sdk {

/// One ad, as its callbacks describe it.
struct AdInfo {
    std::string adUnitId{};
    std::string adFormat{};
    std::string networkName{};
    std::string networkPlacement{};
    std::string creativeId{};
    std::string placement{};
    double revenue = -1; ///< US dollars; negative when unknown
    std::string revenuePrecision{};
    int64_t latencyMillis = 0;
    std::string dspName{};
};

/// How one mediated network answered a load.
struct NetworkResponse {
    struct Error {
        int code = 0;
        std::string message;
        /// The network's own; -1 or 0 with no message when it gave none.
        int networkCode = -1;
        std::string networkMessage;
    };

    std::string networkName; ///< empty when unknown
    bool bidding = false;
    std::string loadState;
    int64_t latencyMillis = 0;
    std::optional<Error> error;
};

struct AdError {
    static constexpr int NoFill = 204;
    static constexpr int DisplayFailed = -4205;
    static constexpr int InvalidAdUnit = -5603;

    std::string adUnitId;
    int code = 0;
    std::string codeName;
    std::string message;
    int64_t latencyMillis = 0;
    /// The networks asked, when the service reports them.
    std::optional<std::vector<NetworkResponse>> waterfall;
};

enum class ConsentGeography { Unknown, Gdpr, Other };

struct AdSdkConfiguration {
    ConsentGeography geography = ConsentGeography::Unknown;
    std::string countryCode;
    bool isSuccessfullyInitialized = false;
    bool isTestMode = false;
};

struct MediatedNetwork {
    std::string name;
    std::string adapterVersion;
    bool initialized = false;
};

/// Interstitials, or rewarded videos. The game is suspended while one shows, so it hears of the show only
/// afterwards, but for `RevenuePaid` and `RewardInBackground`.
class IFullScreenAds {
public:
    virtual ~IFullScreenAds() = default;
    virtual void Load(const std::string& adUnitId) = 0;
    virtual bool IsReady(const std::string& adUnitId) const = 0;
    virtual void Show(const std::string& adUnitId, const std::string& placement) = 0;

    Engine::Event<const AdInfo&> Loaded, Displayed, Hidden, ExpiredAdReloaded, ReceivedReward, RevenuePaid;
    Engine::Event<const AdError&> LoadFailed, DisplayFailed;
    Engine::Event<> RewardInBackground;
};

/// The banner at the bottom centre.
class IBannerAds {
public:
    virtual ~IBannerAds() = default;
    /// Also starts loading. The banner's height follows the screen's width, unless its "adaptive_banner" parameter is
    /// "false": then it is 50 units high.
    virtual void Create(const std::string& adUnitId) = 0;
    virtual void SetExtraParameter(const std::string& key, const std::string& value) = 0;
    /// Of the strip around the ad.
    virtual void SetBackgroundColor(Engine::Color color) = 0;
    virtual void SetVisible(bool visible) = 0;
    /// In density-independent units from the top left; empty before `Create`.
    virtual Engine::Rect Layout() const = 0;
    /// Pixels to such a unit.
    virtual float ScreenDensity() const = 0;

    Engine::Event<const AdInfo&> Loaded, RevenuePaid;
    Engine::Event<const AdError&> LoadFailed;
};

/// The ad-mediation service, which also holds the player's consent. Every callback comes on the main thread.
class IAdSdk {
public:
    virtual ~IAdSdk() = default;
    /// Answers through `Initialized`.
    virtual void Initialize(std::vector<std::string> adUnitIds) = 0;
    virtual bool IsInitialized() const = 0;
    virtual AdSdkConfiguration Configuration() const = 0;
    virtual std::vector<MediatedNetwork> Networks() const = 0;
    virtual void SetUserId(std::string userId) = 0;
    virtual void SetSegment(int key, int value) = 0;

    virtual bool IsUserConsentSet() const = 0;
    virtual bool HasUserConsent() const = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    /// Whether a consent form of the service can ask the player again.
    virtual bool HasConsentPlatform() const = 0;
    /// Shows that form to a player who has answered before; `done` hears what went wrong, or nothing.
    virtual void ShowConsentFormToExistingUser(std::function<void(std::optional<std::string> error)> done) = 0;

    virtual IFullScreenAds& Interstitials() = 0;
    virtual IFullScreenAds& Rewarded() = 0;
    virtual IBannerAds& Banner() = 0;

    Engine::Event<const AdSdkConfiguration&> Initialized;
};

} // namespace Sdk
