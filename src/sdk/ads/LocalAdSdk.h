#pragma once

#include "engine/json/Fields.h"
#include "sdk/ads/HouseAds.h"

namespace Sdk {

struct LocalAdSdkSettings {
    ConsentGeography geography = ConsentGeography::Other;
    std::string countryCode = "US";
    /// The answer of a player who has not given one; absent leaves the consent unset.
    std::optional<bool> consent;
    /// Whether the player may see the consent form again, and what it answers then; absent keeps the answer.
    bool consentPlatform = false;
    std::optional<bool> formAnswer;

    void Describe(Engine::Fields& f);
};

/// Serves the game's own house cards, and never goes on the network.
class LocalAdSdk final : public IAdSdk {
public:
    explicit LocalAdSdk(LocalAdSdkSettings& settings) : _settings(settings) {}

    void Initialize(std::vector<std::string> adUnitIds) override;
    bool IsInitialized() const override { return _initialized; }
    AdSdkConfiguration Configuration() const override;
    std::vector<MediatedNetwork> Networks() const override;
    void SetUserId(std::string id) override { userId = std::move(id); }
    void SetSegment(int key, int value) override { segments[key] = value; }

    bool IsUserConsentSet() const override;
    bool HasUserConsent() const override;
    void SetHasUserConsent(bool consent) override;
    bool HasConsentPlatform() const override { return _settings.consentPlatform; }
    void ShowConsentFormToExistingUser(std::function<void(std::optional<std::string> error)> done) override;

    HouseFullScreenAds& Interstitials() override { return _interstitials; }
    HouseFullScreenAds& Rewarded() override { return _rewarded; }
    HouseBanner& Banner() override { return _banner; }

    bool failsToInitialize = false;
    std::string userId;
    std::map<int, int> segments;

private:
    Engine::Task<> InitializeAsync();
    Engine::Task<> AnswerConsentFormAsync(std::function<void(std::optional<std::string> error)> done);

    LocalAdSdkSettings& _settings;
    std::vector<std::string> _adUnitIds;
    HouseFullScreenAds _interstitials{_adUnitIds, false};
    HouseFullScreenAds _rewarded{_adUnitIds, true};
    HouseBanner _banner;
    bool _initialized = false;
};

} // namespace Sdk
