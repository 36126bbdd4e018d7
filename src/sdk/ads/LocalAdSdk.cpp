/*
 * Plays the ad service from local settings: start-up and the consent form both answer one frame
 * after the call. Until start-up has finished, the geography reads as unknown and the form reports
 * an error. Consent comes from the preferences first and from the settings only when nothing is
 * stored.
 */
#include "sdk/ads/LocalAdSdk.h"

#include "engine/async/Waits.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"

namespace Sdk {

using namespace Engine;

namespace {
constexpr char ConsentKey[] = "AdSdk_HasUserConsent";
}

void LocalAdSdkSettings::Describe(Fields& f) {
    f("geography", geography);
    f("countryCode", countryCode);
    f("consent", consent);
    f("consentPlatform", consentPlatform);
    f("formAnswer", formAnswer);
}

void LocalAdSdk::Initialize(std::vector<std::string> adUnitIds) {
    if (failsToInitialize) throw std::runtime_error("the ad service could not start");
    _adUnitIds = std::move(adUnitIds);
    InitializeAsync().Forget();
}

Task<> LocalAdSdk::InitializeAsync() {
    co_await NextFrame();
    // Set before the event is raised, so that listeners get a configuration that already says
    // initialized.
    _initialized = true;
    Initialized.Raise(Configuration());
}

AdSdkConfiguration LocalAdSdk::Configuration() const {
    return {_initialized ? _settings.geography : ConsentGeography::Unknown, _settings.countryCode, _initialized, true};
}

std::vector<MediatedNetwork> LocalAdSdk::Networks() const {
    return {{HouseNetwork, Application::Version(), _initialized}};
}

bool LocalAdSdk::IsUserConsentSet() const {
    // An optional tests for presence, so a configured `false` also counts as set.
    return _settings.consent || Preferences::HasKey(ConsentKey);
}
bool LocalAdSdk::HasUserConsent() const {
    // A stored 0 beats a configured `true`; with neither, the empty optional compares unequal to
    // `true` and gives no consent.
    return Preferences::GetInt(ConsentKey, _settings.consent == true) != 0;
}
void LocalAdSdk::SetHasUserConsent(bool consent) {
    Preferences::SetInt(ConsentKey, consent);
}

void LocalAdSdk::ShowConsentFormToExistingUser(std::function<void(std::optional<std::string> error)> done) {
    AnswerConsentFormAsync(std::move(done)).Forget();
}

/// The form answers in the next frame, as a real one answers after it has closed.
Task<> LocalAdSdk::AnswerConsentFormAsync(std::function<void(std::optional<std::string> error)> done) {
    co_await NextFrame();
    if (!_initialized || !_settings.consentPlatform) {
        done("there is no consent form to show");
        co_return;
    }
    // Stored before `done` runs, so that the callback already reads the new consent.
    if (_settings.formAnswer) SetHasUserConsent(*_settings.formAnswer);
    done(std::nullopt);
}

} // namespace Sdk
