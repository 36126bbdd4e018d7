/*
 * Runs one visit to the showcase. Entry covers the screen with the loading popup, hides the city,
 * sets up the stage with its buttons and carousel, and then uncovers it. After that events drive
 * it: a skin coming into view, fetched configs, a press or a granted bundle lead to Refresh, which
 * works out the offer and passes it with its price to the presenter. Leaving only covers the
 * screen and asks the game events for the next state; the exit then unhooks the callbacks, brings
 * back the cameras and the city, and destroys the stage.
 */
#include "game/states/BuyState.h"

#include "engine/audio/Audio.h"
#include "engine/content/Content.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Canvas.h"
#include "game/ads/banner/BannerAd.h"
#include "game/common/GameEvents.h"
#include "game/config/BundlesConfig.h"
#include "game/config/RemoteConfigLoader.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/screens/BuyScreen.h"
#include "game/shop/BundleService.h"
#include "game/shop/bundles/BuyScenePresenter.h"
#include "game/shop/bundles/ShowcaseSkinCarousel.h"
#include "game/swag/PropsService.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/skins/SkinReferences.h"
#include "game/swag/skins/SkinsService.h"
#include "game/ui/UILayerProvider.h"
#include "game/ui/popups/LoadingPopupController.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/screens/ScreenService.h"

namespace Vostrelin {

namespace {

constexpr float MusicFadeInSeconds = 0.5f;
constexpr float MusicFadeOutSeconds = 0.3f;

} // namespace

BuyState::BuyState(ScreenService& screens, CameraController& camera, GameEvents& gameEvents, BundleService& bundles,
                   LevelController& levels, SkinsService& skins, SwagBoxService& swag, PropsService& props,
                   PopupService& popups, UILayerProvider& mainUi, BannerAd& banner, Container& services)
    : GameStateBase(screens, camera, gameEvents), _bundles(bundles), _levels(levels), _skins(skins), _swag(swag),
      _props(props), _popups(popups), _mainUi(mainUi), _banner(banner), _services(services) {}

Task<> BuyState::OnEnterAsync(CancellationToken ct) {
    _leaving = _buying = false;
    // The canvas is lifted before the popup is shown, so the clouds already draw over the stage
    // while it is being set up.
    SetMainUiAboveShowcase(true);
    co_await _popups.ShowModalAsync<LoadingPopupController>({}, ct);
    // Taken once per visit. PriceViewFor may turn it off later, and then the rest of the visit
    // runs at regular prices.
    _discountPricing = _gameEvents.BuyWithDiscount;
    _offerErrorReported = false;
    ShowCity(false);
    if (!_scene) _scene = _services.Instantiate(Template(SceneName));
    _otherCameras.Suspend(*_scene);
    _presenter = _scene->GetInChildren<BuyScenePresenter>(Search::IncludeInactive);
    _carousel = _scene->GetInChildren<ShowcaseSkinCarousel>(Search::IncludeInactive);

    // A missing presenter or carousel is logged and the entry goes on, so every later use of
    // either is guarded by a null check.
    if (_presenter)
        BindPresenter();
    else
        Log::Error("[Bundles] No BuyScenePresenter in BuyScene - the showcase has no working buttons.");
    if (_carousel)
        BindCarousel();
    else
        Log::Error("[Bundles] No ShowcaseSkinCarousel in BuyScene - nothing to show.");
    _bundles.OnBundleGranted.Subscribe(this, &BuyState::OnBundleGranted);
    RemoteConfigLoader::ConfigsFetched().Subscribe(this, &BuyState::Refresh);
    // The first offer is set by hand, because BindCarousel subscribes to OnSkinShown only after
    // the first skin is up.
    Refresh();

    // Taps are turned off while the clouds still cover the button, and come back only through
    // TakeTapsAfterPauseAsync.
    const bool forced = _gameEvents.BuyForced;
    if (forced && _presenter) _presenter->SetTakesTaps(false);
    if (forced) {
        const SkinConfig* skin = _carousel ? _carousel->CurrentSkin() : nullptr;
        const BundleEntry* bundle = skin ? _bundles.GetBundleForSkin(skin->skinId) : nullptr;
        // The show is reported even when there is no skin or the skin has no bundle; the id is
        // then an empty string.
        _bundles.ReportForceShown(bundle ? bundle->Id : std::string());
    }
    const Ref<BuyScreen> screen = co_await _screens.ShowAndGetAsync<BuyScreen>(ct);
    if (screen && _presenter) screen->LeadBackTo(_presenter->BackButton());
    co_await _popups.TryCloseModal<LoadingPopupController>(ct);
    SetMainUiAboveShowcase(false);
    // Not awaited, so the entry ends as soon as the showcase is uncovered and the pause runs on
    // beside it.
    if (forced) TakeTapsAfterPauseAsync(_presenter).Forget();
}

/// Counted from the moment the showcase is uncovered, in real time, as a person's reaction is.
Task<> BuyState::TakeTapsAfterPauseAsync(Ref<BuyScenePresenter> presenter) {
    co_await DelayRealtime(ForcedTapPauseSeconds);
    // The visit may have ended during the pause, so the presenter is checked again. The method is
    // static and touches nothing of the state itself.
    if (presenter) presenter->SetTakesTaps(true);
}

void BuyState::BindPresenter() {
    _presenter->OnBuyPressed.Subscribe(this, &BuyState::OnBuyPressed);
    _presenter->OnBackPressed.Subscribe(this, &BuyState::OnBackPressed);
    _banner.OnBannerVisibilityChanged.Subscribe(this, [this](bool) { ApplyBannerInset(); });
    // The event tells only of changes, so a banner that is already up has to be accounted for
    // here.
    ApplyBannerInset();
}

void BuyState::BindCarousel() {
    ShowcaseSkinCarousel& carousel = *_carousel;
    // ResolveOffer reads this flag back: in an owned-only carousel nothing is offered for sale.
    carousel.OwnedOnly = _gameEvents.BuyFromTamagochi;
    carousel.WornSkinOf = [this](const SkinConfig& slot) { return _skins.FindSkin(WornSkinIdOf(slot)); };
    carousel.DressWorn = [this](const SkinConfig& shown, SkinReferences& rig) { DressWorn(shown, rig); };
    carousel.DressSwag = [this](const SkinConfig& shown, SkinReferences& rig, const std::vector<std::string>& ids) {
        _swag.DressLook(rig, shown.character, ids);
    };
    carousel.IsBundleOwned = [this](const std::string& bundleId) { return _bundles.IsOwned(bundleId); };
    // Consecutive force-shows open at consecutive skins.
    carousel.ShopStartIndex = _gameEvents.BuyForced ? _bundles.ForcedShows() - 1 : 0;
    // Rebuild comes after all the callbacks and the start index are set, and before the
    // subscription. The first skin's music is therefore started by hand below, and its offer is
    // set by the Refresh at the end of the binding in OnEnterAsync.
    carousel.Rebuild();
    carousel.OnSkinShown.Subscribe(this, &BuyState::OnSkinShown);
    PlayMusicFor(carousel.CurrentSkinRefs().Get());
}

void BuyState::Refresh() {
    if (!_presenter) return;
    const SkinConfig* skin = _carousel ? _carousel->CurrentSkin() : nullptr;
    // The offer is stored first because PriceViewFor reads `_offer` to decide whether a price is
    // due at all.
    _offer = ResolveOffer(skin);
    _presenter->SetOffer(_offer, PriceViewFor(skin));
}

ShowcaseOffer BuyState::ResolveOffer(const SkinConfig* skin) const {
    if (!skin || skin->skinId.empty()) return ShowcaseOffer::Hidden;
    const bool picker = _carousel && _carousel->OwnedOnly;
    // Ownership is checked before selection, so outside the owned-only carousel a skin whose
    // bundle is not owned gives Buy even if it is the selected one. A skin without a bundle falls
    // through to the checks below.
    if (const BundleEntry* bundle = _bundles.GetBundleForSkin(skin->skinId);
        !picker && bundle && !_bundles.IsOwned(bundle->Id))
        return ShowcaseOffer::Buy;
    if (_skins.SelectedSkinId() == skin->skinId) return ShowcaseOffer::Active;
    if (_skins.SelectedBaseSkinId() == skin->skinId) return ShowcaseOffer::Active;
    // In the owned-only carousel the whole character counts: if the selected character is on show
    // in another of its skins, the answer is still Active, not Choose.
    if (picker && skin->character == _skins.SelectedCharacter()) return ShowcaseOffer::Active;
    return ShowcaseOffer::Choose;
}

BundleBuyPriceView BuyState::PriceViewFor(const SkinConfig* skin) {
    const BundleEntry* bundle = skin ? _bundles.GetBundleForSkin(skin->skinId) : nullptr;
    // Offers other than Buy get a view with an empty label.
    if (_offer != ShowcaseOffer::Buy || !bundle) return BundleBuyPriceView::Regular({});
    if (_discountPricing) {
        if (std::optional<BundleBuyPriceView> view = _bundles.TryGetDiscountView(bundle->Id)) return *view;
        if (!std::exchange(_offerErrorReported, true)) _bundles.ReportSkinsOfferError(bundle->Id);
        // Without a discount view the error is reported and the flag drops. OnBuyPressed passes
        // the same flag to the purchase, so the price asked for follows the price shown.
        _discountPricing = false;
    }
    return BundleBuyPriceView::Regular(_bundles.GetActivePriceLabel(bundle->Id));
}

/// The skin that the player flies as that character: the one selected, else the one worn through a swag item,
/// else the character's highest unlocked skin.
std::string BuyState::WornSkinIdOf(const SkinConfig& slot) const {
    if (_skins.SelectedCharacter() == slot.character) return _skins.SelectedSkinId();
    if (std::optional<std::string> worn = _swag.WornSkinIdOf(slot.character)) return *worn;
    return _skins.ProgressSkinIdOf(slot);
}

void BuyState::DressWorn(const SkinConfig& shown, SkinReferences& rig) const {
    _props.ApplyProps(rig, _props.UnlockedProps());
    _swag.DressPreview(rig, shown.character);
}

void BuyState::OnSkinShown(const SkinConfig&, SkinReferences* rig) {
    PlayMusicFor(rig);
    Refresh();
}

void BuyState::PlayMusicFor(const SkinReferences* rig) {
    // A null rig leaves the current music playing.
    if (!rig) return;
    const std::vector<std::string> tracks = rig->FlightMusicOrDefault();
    // Only the first track counts. Two skins in a row with the same first track share it without a
    // restart, since the fade in would otherwise begin again at each swipe.
    if (tracks.empty() || _playingMusic == tracks.front()) return;
    _playingMusic = tracks.front();
    Audio::PlayMusic(*_playingMusic, MusicFadeInSeconds);
}

void BuyState::OnBuyPressed() {
    const SkinConfig* skin = _carousel ? _carousel->CurrentSkin() : nullptr;
    // A press is dropped while a purchase is running or the way out has begun, so a double tap
    // cannot start two purchases.
    if (!skin || _leaving || _buying) return;
    if (_offer == ShowcaseOffer::Choose) {
        // The id comes from WornSkinIdOf and not from the skin on show, so the character is taken
        // as the player flies it.
        _skins.Select(WornSkinIdOf(*skin), "showcase");
    } else if (_offer == ShowcaseOffer::Buy) {
        if (const BundleEntry* bundle = _bundles.GetBundleForSkin(skin->skinId))
            BuyAsync(bundle->Id, _discountPricing).Forget();
    }
    Refresh();
}

/// The button waits while the store's sheet is up; a declined or failed sale gives it back.
Task<> BuyState::BuyAsync(std::string bundleId, bool discount) {
    _buying = true;
    // Clears the flag on every way out, including the rethrown cancellation below; otherwise the
    // button would stay dead for later presses.
    const ScopeExit done([this] { _buying = false; });
    const Outcome<bool> bought = co_await _bundles.BuyAsync(bundleId, discount).Settled();
    // Cancellation is passed on before the failure check, so it is not logged as a failed
    // purchase.
    bought.ThrowIfCancelled();
    // A grant that the disk refused is told by the save's own notice, and the store's receipt pays it out later.
    if (bought.Failed())
        Log::Warning("[Bundles] The purchase of '{}' was not paid out: {}", bundleId, bought.Message());
    // A granted bundle refreshes through OnBundleGranted, so only a failed or declined sale does
    // it here. The presenter is null if the visit ended while the purchase was pending.
    if ((bought.Failed() || !bought.Value()) && _presenter) Refresh();
}

void BuyState::OnBackPressed() {
    // Later presses no longer arrive; `_leaving` in GoBackAsync covers the other ways there.
    if (_presenter) _presenter->OnBackPressed.Unsubscribe(this);
    GoBackAsync().Forget();
}

void BuyState::OnBundleGranted(const std::string&) {
    Refresh();
    CelebratePurchaseAsync().Forget();
}

Task<> BuyState::CelebratePurchaseAsync() {
    // Set before the pause, so it stands even if the player goes back before the 0.8 seconds are
    // over.
    _gameEvents.PendingPurchaseCelebration = true;
    co_await Delay(ActiveButtonBeatSeconds);
    // A null presenter means that the exit has already run, and there is nothing left to leave.
    if (_presenter) GoBackAsync().Forget();
}

Task<> BuyState::GoBackAsync() {
    // Only the first caller gets through. If back is pressed during the pause after a purchase,
    // the celebration's own call ends here and the next state is requested once.
    if (std::exchange(_leaving, true)) co_return;
    SetMainUiAboveShowcase(true);
    // The popup is awaited before the request, so the change of state happens under cover. It is
    // not closed here.
    co_await _popups.ShowModalAsync<LoadingPopupController>();
    if (_gameEvents.BuyFromTamagochi)
        _gameEvents.RequestTamagochi();
    else
        _gameEvents.RequestReturnToLobby();
}

void BuyState::ApplyBannerInset() {
    if (_presenter) _presenter->SetBannerInset(_banner.IsBannerVisible() ? _banner.GetBannerInsetPx() : 0);
}

/// The loading clouds are on the main canvas, which draws under the showcase's own one unless lifted.
void BuyState::SetMainUiAboveShowcase(bool covering) {
    Canvas* canvas = _mainUi.GetNode().Get<Canvas>();
    // Repeating the same call must do nothing. With an order of 5, covering saves 5 and sets 1000;
    // a second covering call would save 1000, and uncovering could never bring back the 5.
    if (!canvas || covering == _mainUiCovering) return;
    if (covering) {
        _mainCanvasSortingOrder = canvas->sortingOrder;
        canvas->sortingOrder = CoverSortingOrder;
    } else {
        canvas->sortingOrder = _mainCanvasSortingOrder;
    }
    _mainUiCovering = covering;
}

void BuyState::ShowCity(bool shown) {
    if (const Ref<LevelHolder> city = _levels.CurrentLevel()) city->GetNode().SetActive(shown);
}

Task<> BuyState::OnExitAsync(CancellationToken) {
    _discountPricing = _offerErrorReported = false;
    _bundles.OnBundleGranted.Unsubscribe(this);
    RemoteConfigLoader::ConfigsFetched().Unsubscribe(this);
    if (_carousel) {
        _carousel->OnSkinShown.Unsubscribe(this);
        // The callbacks capture this state, and the carousel lives on until its scene is
        // destroyed, so they are cleared before it is let go.
        _carousel->WornSkinOf = nullptr;
        _carousel->DressWorn = nullptr;
        _carousel->DressSwag = nullptr;
        _carousel->IsBundleOwned = nullptr;
        _carousel->ShopStartIndex = 0;
    }
    _carousel = nullptr;
    _banner.OnBannerVisibilityChanged.Unsubscribe(this);
    if (_presenter) {
        _presenter->OnBuyPressed.Unsubscribe(this);
        _presenter->OnBackPressed.Unsubscribe(this);
    }
    // Null from here on, which is how a purchase or a celebration still in progress learns that
    // the visit is over.
    _presenter = nullptr;
    Audio::StopMusic(MusicFadeOutSeconds);
    // Forgotten so that the next visit starts its music even if the first track is the same.
    _playingMusic.reset();
    // The stage goes only at the end of the frame: until then its camera must not draw beside the ones coming back.
    if (_scene)
        if (Camera* stageCamera = _scene->GetInChildren<Camera>(Search::IncludeInactive))
            stageCamera->SetEnabled(false);
    _otherCameras.Resume();
    ShowCity(true);
    _levels.ApplySelectedSkin();
    // The member is emptied before the wait below, so Stage gives none from here on and the next
    // entry makes a new scene.
    if (const Ref<Node> scene = std::exchange(_scene, nullptr)) {
        scene->Destroy();
        // The skins and the stage that only the showcase showed are kept by the cache alone once it is gone.
        co_await NextFrame();
        // Must come a frame after Destroy: until the scene is really gone it still holds its
        // meshes, and they would count as used.
        Content::ForgetUnused({Type::Of<Mesh>()});
    }
    SetMainUiAboveShowcase(false);
}

} // namespace Vostrelin
