#pragma once

#include "game/cameras/CameraSuspension.h"
#include "game/states/GameStateBase.h"

namespace Vostrelin {

class BannerAd;
class BuyScenePresenter;
class BundleService;
class LevelController;
class PopupService;
class PropsService;
class ShowcaseSkinCarousel;
class SkinReferences;
class SkinsService;
class SwagBoxService;
class UILayerProvider;
enum class ShowcaseOffer;
struct BundleBuyPriceView;
struct SkinConfig;

/// The bundles' showcase: a stage of its own, with its camera and light, where a carousel shows one skin at a time
/// and one button buys, chooses or marks as worn the skin shown. Reached from the lobby's button, from the pet room
/// (then only owned skins, and the way back leads there), or by itself after chosen flights.
class BuyState final : public GameStateBase {
public:
    static constexpr char SceneName[] = "scenes/BuyScene";
    /// The main canvas's order while it covers the showcase.
    static constexpr int CoverSortingOrder = 1000;
    /// From a granted bundle to the way out.
    static constexpr float ActiveButtonBeatSeconds = 0.8f;
    /// A showcase that opened by itself takes no tap for this long after the clouds part: its buy button sits where
    /// the lobby's start button does, and a tap on its way to the lobby must not open the store.
    static constexpr float ForcedTapPauseSeconds = 1;

    BuyState(ScreenService& screens, CameraController& camera, GameEvents& gameEvents, BundleService& bundles,
             LevelController& levels, SkinsService& skins, SwagBoxService& swag, PropsService& props,
             PopupService& popups, UILayerProvider& mainUi, BannerAd& banner, Container& services);

    /// None outside a visit.
    Ref<Node> Stage() const { return _scene; }
    ShowcaseOffer Offer() const { return _offer; }

private:
    void SwitchCamera() override {}
    Task<> SwitchCameraAsync(CancellationToken) override { return {}; }
    Task<> OnEnterAsync(CancellationToken ct) override;
    Task<> OnExitAsync(CancellationToken ct) override;

    void BindPresenter();
    void BindCarousel();
    void Refresh();
    ShowcaseOffer ResolveOffer(const SkinConfig* skin) const;
    BundleBuyPriceView PriceViewFor(const SkinConfig* skin);
    std::string WornSkinIdOf(const SkinConfig& slot) const;
    void DressWorn(const SkinConfig& shown, SkinReferences& rig) const;
    void PlayMusicFor(const SkinReferences* rig);
    void OnBuyPressed();
    Task<> BuyAsync(std::string bundleId, bool discount);
    void OnBackPressed();
    void OnSkinShown(const SkinConfig& skin, SkinReferences* rig);
    void OnBundleGranted(const std::string& bundleId);
    Task<> CelebratePurchaseAsync();
    Task<> GoBackAsync();
    static Task<> TakeTapsAfterPauseAsync(Ref<BuyScenePresenter> presenter);
    void ApplyBannerInset();
    void SetMainUiAboveShowcase(bool covering);
    void ShowCity(bool shown);

    BundleService& _bundles;
    LevelController& _levels;
    SkinsService& _skins;
    SwagBoxService& _swag;
    PropsService& _props;
    PopupService& _popups;
    UILayerProvider& _mainUi;
    BannerAd& _banner;
    Container& _services;

    Ref<Node> _scene;
    CameraSuspension _otherCameras;
    Ref<BuyScenePresenter> _presenter;
    Ref<ShowcaseSkinCarousel> _carousel;
    ShowcaseOffer _offer{};
    bool _discountPricing = false;
    bool _offerErrorReported = false;
    std::optional<std::string> _playingMusic;
    int _mainCanvasSortingOrder = 0;
    bool _mainUiCovering = false;
    bool _leaving = false;
    bool _buying = false;
};

} // namespace Vostrelin
