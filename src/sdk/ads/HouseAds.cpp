/*
 * Plays house ads as full-screen cards and a bottom banner, reporting through events. A load waits
 * briefly, then raises Loaded or LoadFailed, and a loaded full-screen ad stays in _ready until
 * Show takes it. ShowAsync suspends the game around PlayCardAsync and raises the closing events
 * once the game is running again. The fault field makes a chosen step fail or never finish. The
 * coroutines run detached and use members after their waits, so the ad objects must outlive them.
 */
#include "sdk/ads/HouseAds.h"

#include "engine/async/Waits.h"
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "sdk/ads/HouseAdCard.h"

namespace Sdk {

using namespace Engine;

namespace {

constexpr float LoadSeconds = 0.2f;
// Reported as the latency of a load, so it has to agree with LoadSeconds.
constexpr int64_t LoadMillis = 200;
constexpr float ThanksSeconds = 0.7f;
/// The banner's units: the canvas of 1080 by 1920 is 360 by 640 of them.
constexpr Vector2 PhoneSize{360, 640};
constexpr float BannerHeight = 50;
// The 50 units of the banner at 1080 / 360 = 3 canvas units each.
constexpr float StripHeight = 150; ///< the fixed banner, in the strip's canvas units

AdInfo HouseAd(std::string adUnitId, std::string format, double revenue) {
    return {.adUnitId = std::move(adUnitId),
            .adFormat = std::move(format),
            .networkName = HouseNetwork,
            .networkPlacement = "house",
            .creativeId = "house_card",
            .revenue = revenue,
            .revenuePrecision = "publisher_defined",
            .latencyMillis = LoadMillis};
}

AdError NoFill(std::string adUnitId) {
    const NetworkResponse house{.networkName = HouseNetwork,
                                .loadState = "FailedToLoad",
                                .latencyMillis = LoadMillis,
                                .error = NetworkResponse::Error{.code = AdError::NoFill, .message = "No fill"}};
    return {std::move(adUnitId), AdError::NoFill, "NoFill", "No ad is available.", LoadMillis, std::vector{house}};
}

} // namespace

// A request during a load is dropped without an event, even for another unit, as one flag covers
// them all.
void HouseFullScreenAds::Load(const std::string& adUnitId) {
    if (!_loading && !IsReady(adUnitId) && fault != AdFault::LoadNeverEnds) LoadAsync(adUnitId).Forget();
}

// The id is taken by value because the coroutine runs on after the caller's string may be gone.
Task<> HouseFullScreenAds::LoadAsync(std::string adUnitId) {
    _loading = true;
    co_await DelayRealtime(LoadSeconds);
    // Cleared before the events, so a handler of LoadFailed can call Load again at once.
    _loading = false;
    if (std::ranges::find(_knownUnits, adUnitId) == _knownUnits.end()) {
        LoadFailed.Raise({adUnitId, AdError::InvalidAdUnit, "InvalidAdUnitID", "Unknown ad unit.", LoadMillis});
    } else if (fault == AdFault::NoFill) {
        LoadFailed.Raise(NoFill(adUnitId));
    } else {
        const AdInfo ad = _rewarded ? HouseAd(adUnitId, "REWARDED", 0.012) : HouseAd(adUnitId, "INTER", 0.006);
        // Stored before the event, so a handler of Loaded already finds the ad ready.
        _ready = ad;
        Loaded.Raise(ad);
    }
}

void HouseFullScreenAds::Show(const std::string& adUnitId, const std::string& placement) {
    // Taking the ad out of _ready keeps it from being shown twice; a request for another unit
    // leaves it there.
    std::optional<AdInfo> ad = IsReady(adUnitId) ? std::exchange(_ready, std::nullopt) : std::nullopt;
    if (ad) ad->placement = placement;
    if (fault != AdFault::ShowNeverEnds) ShowAsync(std::move(ad), adUnitId).Forget();
}

Task<> HouseFullScreenAds::ShowAsync(std::optional<AdInfo> ad, std::string adUnitId) {
    // Even a failure is reported a frame later, after Show has returned to its caller.
    co_await NextFrame();
    if (!ad || fault == AdFault::DisplayFails) {
        DisplayFailed.Raise({adUnitId, AdError::DisplayFailed, "AdDisplayFailed", "The ad could not be shown."});
        co_return;
    }
    if (fault == AdFault::ExpiresOnShow) {
        // The ad goes back unshown, ready for another Show.
        _ready = ad;
        ExpiredAdReloaded.Raise(*ad);
        co_return;
    }
    RevenuePaid.Raise(*ad);

    // Both are read before the suspension changes them, so that the game gets back the state it
    // had.
    const float timeScale = Time::Scale();
    const bool audioPaused = Audio::IsPaused();
    Application::Current().SetFocused(false);
    Time::SetScale(0);
    Audio::SetPaused(true);
    const bool watched = co_await PlayCardAsync();
    Audio::SetPaused(audioPaused);
    // A scale other than 0 was set by someone else during the ad, and is kept.
    if (Time::Scale() == 0) Time::SetScale(timeScale);
    Application::Current().SetFocused(true);

    // These wait until time, sound and focus are restored, so handlers act on a running game;
    // Hidden comes last, after any reward.
    Displayed.Raise(*ad);
    if (_rewarded && watched) ReceivedReward.Raise(*ad);
    Hidden.Raise(*ad);
}

Task<bool> HouseFullScreenAds::PlayCardAsync() {
    const Ref<HouseAdCard> card = Instantiate<HouseAdCard>(Template("ui/ads/house_card"));
    // The running number gives each card the next creative.
    card->Begin(_shown++, Seconds, _rewarded);
    const auto closed = [card] { return card->IsClosed(); };
    // The wait yields true when the card was closed in time, so reaching the timeout counts as
    // watched.
    const bool watched = !co_await WaitUntilOrTimeout(closed, Seconds);
    if (watched && _rewarded) {
        RewardInBackground.Raise();
        card->ShowEarned();
        // Closing now cuts the thanks short but not the reward, as watched is already settled.
        co_await WaitUntilOrTimeout(closed, ThanksSeconds);
    }
    card->GetNode().Destroy();
    co_return watched;
}

void HouseBanner::Create(const std::string& adUnitId) {
    // The first banner stays: a second call is ignored, even with another unit.
    if (_view) return;
    _ad = HouseAd(adUnitId, "BANNER", 0.0003);
    _view = InstantiateInactive(Template("ui/ads/house_banner"));
    FitView();
    if (fault != AdFault::LoadNeverEnds) LoadAsync().Forget();
}

void HouseBanner::SetExtraParameter(const std::string& key, const std::string& value) {
    if (key != "adaptive_banner") return;
    // Any value but "false" turns it on.
    _adaptive = value != "false";
    FitView();
}

void HouseBanner::SetBackgroundColor(Color color) {
    if (_view) _view->Find("Strip")->Require<Image>().SetColor(color);
}

float HouseBanner::Height() const {
    // An adaptive banner keeps the shape of the standard one across the width of the screen.
    constexpr float StandardWidth = 320;
    // A screen of 1080 by 1920 has density 3 and is 360 units wide, which gives 360 x 50 / 320 =
    // 56.25.
    return _adaptive ? Screen::Size().x / ScreenDensity() * BannerHeight / StandardWidth : BannerHeight;
}

void HouseBanner::FitView() const {
    if (!_view) return;
    UiRect& strip = _view->Find("Strip")->Require<UiRect>();
    // Scales the fixed strip in proportion: 150 x 56.25 / 50 = 168.75 canvas units.
    strip.SetSizeAlong(1, StripHeight * Height() / BannerHeight);
}

Task<> HouseBanner::LoadAsync() {
    co_await DelayRealtime(LoadSeconds);
    if (fault == AdFault::NoFill)
        LoadFailed.Raise(NoFill(_ad.adUnitId));
    else
        Loaded.Raise(_ad);
}

void HouseBanner::SetVisible(bool visible) {
    if (!_view) return;
    _view->SetActive(visible);
    // Revenue is raised at the first showing alone; hiding and showing again does not repeat it.
    if (visible && !std::exchange(_paid, true)) RevenuePaid.Raise(_ad);
}

Rect HouseBanner::Layout() const {
    if (!_view) return {};
    const Vector2 screen = Screen::Size() / ScreenDensity();
    // In density-independent units with y counted from the top: 1080 by 1920 gives y 640 - 56.25 =
    // 583.75.
    return {0, screen.y - Height(), screen.x, Height()};
}

float HouseBanner::ScreenDensity() const {
    const Vector2 ratio = Screen::Size() / PhoneSize;
    // The tighter side decides: 1080 by 2400 gives ratios of 3 and 3.75, so the density is 3.
    return std::min(ratio.x, ratio.y);
}

} // namespace Sdk
