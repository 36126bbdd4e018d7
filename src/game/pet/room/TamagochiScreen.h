#pragma once

#include "engine/core/Color.h"
#include "engine/core/DateTime.h"
#include "game/ui/screens/ScreenView.h"

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

class FoodController;
class FoodExplosion;
class FeatureUnlockService;
class FreeResourcesService;
class GameEvents;
class RvButton;
class BundleService;
class SkinsService;
class SwagBoxService;
class TamagochiController;
class TamagochiRoom;
class TamagochiRoomFactory;
class TamagochiSkinsRow;
class TamagochiState;
class TutorialService;
class UpgradeController;

/// The pet room's controls: the pet's level and the food it still needs, the burger it digests, the feed button and
/// the grow button once it has eaten enough, the sleep's countdown and the video that skips it, free food when food
/// has run out, the wardrobe, and the way back, hidden while the pet walks to its sty.
class TamagochiScreen final : public StateScreen<TamagochiState> {
public:
    /// "GROWS IN 1h 05m", "GROWS IN 4m 09s", "GROWS IN 59s".
    static std::string FormatGrowCountdown(TimeSpan left);
    /// How many parts the food bar is cut into for a level's cost: none beyond `maxSegments`.
    static uint64_t FoodBarSegments(uint64_t cost, int maxSegments);
    /// Hidden while nobody may leave.
    Ref<Button> BackButton() const override { return _closeButton; }

    /// How the hungry text looks `seconds` into its animation, starting from `from`: it fades in and then breathes
    /// while the pet wants food or can grow, and fades out otherwise; `instant` skips the fade.
    struct HungryLook {
        float alpha = 1;
        float scale = 1;
    };
    static HungryLook HungryTextLook(bool breathes, float seconds, HungryLook from, bool instant);

    static constexpr std::string_view LOG_PREFIX = "[TAMAGOCHI_SCREEN] ";
    static constexpr float ExitFadeSeconds = 0.5f;

    /// Hands the room's sign what it shows; nothing without a room or a pig to fly.
    void RefreshStatsBoard();
    /// The tabs: feeding and growing, or the wardrobe, which stays shut while the looks' boxes are locked.
    void ShowGrowTab() { ShowTab(false); }
    void ShowWardrobeTab() { ShowTab(true); }
    /// The state bar's look, the hunger light (green while the pet eats, red while it starves) and the state text;
    /// the hungry text's animation restarts when starving, growing or being able to grow changes.
    void UpdateStateVisuals(bool eating, bool starving, bool growing);
    bool ShowsLevelUp() const { return _showLevelUp; }

    /// Pops up the news of a part that grew; empty hides it.
    void ShowUpgradePart(const std::string& text);
    /// Points at the feed button until the pet is fed, as after a flight that brought food.
    void ShowFeedHint(bool shown);

    void Describe(Fields& f) override;

    Event<> GoToLobby;
    /// The character-select button: to the bundles' showcase.
    Event<> GoToShowcase;
    Event<> FeedPressed;

    // Written by the room with the sign.
    Ref<Text> levelText;
    Ref<Text> nitroPowerText;
    Ref<Text> maxSpeedText;

private:
    void Construct() override;
    void OnDestroy() override;
    void Update() override;
    void RefreshCharacterSelect();
    /// Free food claimed: burgers burst out of the pet and fly to the feed button.
    void BurstFood();
    Task<> PlayEnterAsync(CancellationToken) override { return {}; }
    /// Lets go of every button and event, then fades the whole screen out.
    Task<> PlayExitAsync(CancellationToken ct) override;
    void StopListening();
    TamagochiRoom* Room() const;
    uint64_t NextEatCost() const;
    void Refresh();
    void RefreshProgress(bool canGrow, bool growing, bool outOfFood);
    void RefreshHungryAnimation(bool canGrow, bool growing, bool starving);
    /// Plays the hungry text's fade and breath frame by frame until it ends or `ct` stops it.
    Task<> AnimateHungryTextAsync(bool breathes, bool instant, CancellationToken ct);
    void OnFoodChanged(uint64_t value);
    void UpdateSkipSleep(bool instant);
    void UpdateCloseButton(bool growing);
    void Subscribe();
    void Unsubscribe();
    void RefreshSatiety();
    void ShowSatiety(float satiety, int burgersRemaining);
    void RefreshDividers(uint64_t cost);
    void RefreshSleep(bool growing);
    /// A burger brought home from a flight is fed with a lesson the first time, and with a pointer later.
    void OfferBroughtBurger(bool canFeed);
    void UpdateNonEssentialVisibility(bool instant);
    void ShowTab(bool wardrobe);
    void OnGrowClicked();
    void OnSkinFocusChanged();
    void OnSkipSleepFinished(bool rewarded);

    Ref<Button> _closeButton;
    Ref<Button> _characterSelectButton;
    Template _foodBurst;
    Ref<FoodExplosion> _foodBurstInstance;
    Ref<Image> _characterSelectIcon;
    Ref<Button> _eatButton;
    Ref<Text> _eatPriceText;
    Ref<Button> _growButton;
    /// Shown only once rubies can buy the pet food.
    Ref<Node> _rubiesCurrency;
    // The buttons' looks: feeding and growing when they can be pressed, the lock otherwise.
    std::string _eatImage = "green";
    std::string _growImage = "yellow";
    std::string _lockImage = "disabled";
    Ref<Text> _foodText;
    /// The feeding controls, faded out while a look the pet does not own is tried on.
    Ref<CanvasGroup> _foodBlock;
    Ref<Image> _fullness;
    Ref<Text> _pigHungryText;
    Ref<Node> _foodBarDivider;
    Ref<Node> _burgerSatietyBar;
    Ref<Image> _satietyBar;
    Ref<Text> _burgersCountText;
    Ref<Node> _stateGroup;
    Ref<Text> _stateText;
    Ref<Image> _stateBarImage;
    std::string _growBarSprite = "paper";
    std::string _eatingstarvingBarSprite = "paper";
    Ref<Image> _hungerIndicator;
    Color _eatingIndicatorColor{0, 1, 0, 1};
    Color _starvingIndicatorColor{1, 0, 0, 1};
    Ref<Text> _sleepInfoText;
    Ref<Node> _freeFoodButton;
    Ref<RvButton> _skipSleepRvButton;
    Ref<Button> _growTab;
    Ref<Button> _wardrobeTab;
    std::vector<Ref<Node>> _growTabObjects;
    std::vector<Ref<Node>> _wardrobeTabObjects;
    Ref<Node> _wardrobeTabBadge;
    Ref<Node> _feedHint;
    Ref<Text> _upgradePartText;
    // Minor widgets, faded away while the pet walks to its sty, sleeps there and comes back.
    std::vector<Ref<CanvasGroup>> _nonEssentialGroups;
    float _nonEssentialFadeDuration = 0.3f;
    Ref<TamagochiSkinsRow> _skinsRow;
    Ref<Button> _skinEquipButton;
    // The equip button's looks: ready for an owned look, locked for one still to be won.
    std::string _skinEquipSprite = "green";
    std::string _skinEquipLockedSprite = "disabled";
    Ref<Text> _lockedSkinInfo;
    std::string _lockedSkinLevelFormat = "<color=#FFCB21>AVAILABLE AT LV {0}</color>";
    std::string _lockedSkinBoxText = "<color=#FFCB21>AVAILABLE IN BOXES</color>";
    int _maxFoodBarSegments = 8;
    std::string _growingLabel = "GROWS IN";
    std::string _levelUpLabel = "LEVEL UP!";
    float _skipSleepAppearDuration = 0.35f;
    float _closeAfterSkipSleepDelay = 1;
    float _upgradePartAppearDuration = 0.35f;
    std::string _sleepInfoLabel = "After sleep over the {0} will level up and get stronger!";

    Injected<TamagochiController> _pet{*this};
    Injected<FoodController> _food{*this};
    Injected<TamagochiRoomFactory> _roomFactory{*this};
    Injected<FreeResourcesService> _freeResources{*this};
    Injected<SwagBoxService> _swag{*this};
    Injected<BundleService> _bundles{*this};
    Injected<SkinsService> _skins{*this};
    Injected<GameEvents> _gameEvents{*this};
    Injected<TutorialService> _tutorial{*this};
    Injected<UpgradeController> _upgrades{*this};
    Injected<FeatureUnlockService> _featureUnlockService{*this};
    std::vector<Ref<Node>> _foodBarDividers;
    uint64_t _foodBarSegments = 0;
    uint64_t _prevFoodScore = 0;
    bool _showLevelUp = false;
    Vector3 _skipSleepBaseScale{1};
    bool _skipSleepBaseScaleCaptured = false;
    bool _skipSleepVisible = false;
    float _closeHiddenUntil = 0;
    bool _isCurrentlyEating = false;
    bool _isCurrentlyStarving = false;
    bool _isCurrentlyCanGrow = false;
    bool _isCurrentlyGrowing = false;
    bool _stateVisualsShown = false;
    /// Between the enter sequence and the exit's letting go.
    bool _listening = false;
    std::string _lastRefreshTrace;
    std::string _lastButtonsTrace;
    bool _wardrobeOpen = false;
    bool _nonEssentialHidden = false;
    // The hungry text's running animation; none before the first.
    std::optional<CancellationSource> _stateAnimCts;
};

} // namespace Vostrelin
