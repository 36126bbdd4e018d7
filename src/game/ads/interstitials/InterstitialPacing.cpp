/*
 * Holds interstitials back until enough time has gone by, with a different clock for each stage of
 * a player's life. `StartSession` stamps the session and, until one has shown, starts banking play
 * time into saved preferences on focus changes, on quitting and on a timer.
 * `OnInterstitialStarted` ends that banking for good and starts the cooldown, and
 * `OnInterstitialClosed` adds to the saved count. `IsOffCooldown` picks the clock from this state.
 */
#include "game/ads/interstitials/InterstitialPacing.h"

#include "engine/platform/Application.h"
#include "game/ads/AdRemoteConfigHolder.h"

namespace Vostrelin {

namespace {
constexpr double PlaytimeBankIntervalSec = 30;
}

void InterstitialPacing::StartSession() {
    _sessionStartTime = Time::RealtimeSinceStartup();
    if (HasEverShown()) return;
    Application::Current().OnFocus.Subscribe(this, &InterstitialPacing::BankPlaytime);
    Application::Current().OnQuitting.Subscribe(this, [this] { BankPlaytime(false); });
    BankRegularlyAsync().Forget();
}

bool InterstitialPacing::IsOffCooldown() const {
    const double now = Time::RealtimeSinceStartup();
    if (_config.FsHeldByPressureReason() || now - _lastRvHiddenTime < _config.FsCooldownAfterLastRvSec()) return false;
    if (_lastInterstitialTime) return now - *_lastInterstitialTime >= _config.InterstitialCooldownSeconds();
    if (HasEverShown()) return now - _sessionStartTime >= _config.FsFirstDelaySeconds();
    return Playtime() >= _config.FsFirstEverDelaySeconds();
}

void InterstitialPacing::OnInterstitialStarted() {
    _lastInterstitialTime = Time::RealtimeSinceStartup();
    MarkFirstInterstitialShown();
}

void InterstitialPacing::MarkFirstInterstitialShown() {
    if (_firstInterstitialShown.Value()) return;
    _firstInterstitialShown.SetValue(true);
    _playtimeSegmentStart.reset();
    Application::Current().OnFocus.Unsubscribe(this);
    Application::Current().OnQuitting.Unsubscribe(this);
}

void InterstitialPacing::OnInterstitialClosed() {
    if (_lastInterstitialTime && _config.IsInterstitialCooldownFromClose())
        _lastInterstitialTime = Time::RealtimeSinceStartup();
    _interstitialsShownCount.SetValue(ShownCount() + 1);
}

double InterstitialPacing::Playtime() const {
    const double now = Time::RealtimeSinceStartup();
    return _playtimeBeforeFirstInterstitialSec.Value() + now - _playtimeSegmentStart.value_or(now);
}

void InterstitialPacing::BankPlaytime(bool hasFocus) {
    // The open stretch is added before a new one starts at the current time, so no second counts
    // twice: with 100 s saved and a stretch opened at 40, a call at 55 saves 115 and starts again
    // from 55.
    if (_playtimeSegmentStart) _playtimeBeforeFirstInterstitialSec.SetValue(static_cast<float>(Playtime()));
    _playtimeSegmentStart = hasFocus && !HasEverShown() ? std::optional(Time::RealtimeSinceStartup()) : std::nullopt;
}

Task<> InterstitialPacing::BankRegularlyAsync() {
    while (!HasEverShown()) {
        BankPlaytime(Application::Current().HasFocus());
        co_await DelayRealtime(PlaytimeBankIntervalSec);
    }
}

} // namespace Vostrelin
