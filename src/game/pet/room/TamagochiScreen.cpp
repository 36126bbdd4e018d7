/*
 * Keeps the pet room's controls in step with the pet, its food, its looks and the room it stands
 * in. Construct binds the buttons and service events, then paints everything once; after that the
 * event handlers and the per-frame Update both go through Refresh, which reads the services anew
 * and hands the results to the smaller Refresh and Update methods. The flags saved by
 * UpdateStateVisuals tell RefreshHungryAnimation what has changed since the last paint.
 * `_listening` marks the span in which the screen is live: PlayExitAsync ends it before fading,
 * and OnDestroy ends it if no exit ran.
 */
#include "game/pet/room/TamagochiScreen.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/async/Waits.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "game/common/GameEvents.h"
#include "game/common/text/StringFormatHelper.h"
#include "game/common/text/TextExtensions.h"
#include "game/economy/rewards/RvButton.h"
#include "game/economy/upgrades/PigFlightRuntimeConfig.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/levels/food/FoodController.h"
#include "game/pet/FoodExplosion.h"
#include "game/pet/TamagochiController.h"
#include "game/pet/food/TamagochiFreeResourceFragment.h"
#include "game/pet/room/TamagochiRoom.h"
#include "game/pet/room/TamagochiRoomFactory.h"
#include "game/pet/room/TamagochiSkinsRow.h"
#include "game/shop/BundleService.h"
#include "game/shop/FreeResourcesService.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/SwagBoxesConfig.h"
#include "game/swag/skins/SkinConfig.h"
#include "game/swag/skins/SkinsService.h"
#include "game/tutorial/FeatureUnlockService.h"
#include "game/tutorial/TutorialIds.h"
#include "game/tutorial/TutorialService.h"

namespace Vostrelin {

REGISTER_COMPONENT(TamagochiScreen);

std::string TamagochiScreen::FormatGrowCountdown(TimeSpan left) {
    // The cast drops any fraction, so 59.9 seconds are formatted as 59.
    return StringFormatHelper::HoursAndMinutes(static_cast<int64_t>(left.TotalSeconds()));
}

uint64_t TamagochiScreen::FoodBarSegments(uint64_t cost, int maxSegments) {
    // The clamp comes before the cast because a negative limit would otherwise wrap to a huge
    // unsigned number and let any cost through. With a limit of 8, a cost of 5 gives 5 parts,
    // while 9 gives 0, which RefreshDividers takes as an undivided bar.
    return cost <= static_cast<uint64_t>(std::max(0, maxSegments)) ? cost : 0;
}

// A pure function of the elapsed time: AnimateHungryTextAsync calls it once a frame and writes the
// result to the text, so no state is kept between frames.
TamagochiScreen::HungryLook TamagochiScreen::HungryTextLook(bool breathes, float seconds, HungryLook from,
                                                            bool instant) {
    const auto lerp = [](float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); };
    if (!breathes) {
        if (instant || seconds >= 1) return {.alpha = 0, .scale = 1};
        // Both values run from where the text stood, so a breath cut short fades without a jump.
        // From alpha 1 and scale 1.05, a quarter of a second in gives alpha 0.75 and scale 1.0375.
        return {.alpha = lerp(from.alpha, 0, seconds), .scale = lerp(from.scale, 1, seconds)};
    }
    // With a zero fade-in the branch below is never entered, since the seconds start at 0, and so
    // its division by `fadeIn` is never by zero.
    const float fadeIn = instant ? 0.0f : 0.5f;
    if (seconds < fadeIn)
        return {.alpha = lerp(0, 1, seconds / fadeIn), .scale = lerp(from.scale, 1.05f, seconds / fadeIn)};
    // A breath: two seconds, shrinking and dimming for the first, swelling back for the second.
    const float breath = std::fmod(seconds - fadeIn, 2.0f);
    // Folds the two seconds into a rise and a fall of `t`: a breath of 0.5 and one of 1.5 both
    // give 0.5, hence alpha 0.9 and scale 1. At 0 and at 2 the look is alpha 1 and scale 1.05,
    // which is also where the fade-in ends, so the parts join smoothly.
    const float t = breath < 1 ? breath : 2 - breath;
    return {.alpha = lerp(1, 0.8f, t), .scale = lerp(1.05f, 0.95f, t)};
}

// References named through the plain call are used in this code without a null check; those named
// through Optional are tested before use. Moving a reference from the first kind to the second
// means adding checks wherever it is used.
void TamagochiScreen::Describe(Fields& f) {
    ScreenView::Describe(f);
    f("_closeButton", _closeButton);
    f.Optional("_characterSelectButton", _characterSelectButton);
    f.Optional("_characterSelectIcon", _characterSelectIcon);
    f.Optional("_foodBurst", _foodBurst);
    f("_eatButton", _eatButton);
    f("_eatPriceText", _eatPriceText);
    f("_growButton", _growButton);
    f.Optional("_rubiesCurrency", _rubiesCurrency);
    f("_foodText", _foodText);
    f.Optional("_foodBlock", _foodBlock);
    f("levelText", levelText);
    f.Optional("nitroPowerText", nitroPowerText);
    f.Optional("maxSpeedText", maxSpeedText);
    f.Optional("_eatImage", _eatImage);
    f.Optional("_growImage", _growImage);
    f.Optional("_lockImage", _lockImage);
    f("_fullness", _fullness);
    f("_pigHungryText", _pigHungryText);
    f.Optional("_foodBarDivider", _foodBarDivider);
    f.Optional("_burgerSatietyBar", _burgerSatietyBar);
    f.Optional("_satietyBar", _satietyBar);
    f.Optional("_burgersCountText", _burgersCountText);
    f("_stateGroup", _stateGroup);
    f("_stateText", _stateText);
    f.Optional("_stateBarImage", _stateBarImage);
    f.Optional("_growBarSprite", _growBarSprite);
    f.Optional("_eatingstarvingBarSprite", _eatingstarvingBarSprite);
    f.Optional("_hungerIndicator", _hungerIndicator);
    f.Optional("_eatingIndicatorColor", _eatingIndicatorColor);
    f.Optional("_starvingIndicatorColor", _starvingIndicatorColor);
    f.Optional("_sleepInfoText", _sleepInfoText);
    f.Optional("_freeFoodButton", _freeFoodButton);
    f.Optional("_skipSleepRvButton", _skipSleepRvButton);
    f.Optional("_growTab", _growTab);
    f.Optional("_wardrobeTab", _wardrobeTab);
    f.Optional("_growTabObjects", _growTabObjects);
    f.Optional("_wardrobeTabObjects", _wardrobeTabObjects);
    f.Optional("_wardrobeTabBadge", _wardrobeTabBadge);
    f.Optional("_feedHint", _feedHint);
    f.Optional("_upgradePartText", _upgradePartText);
    f.Optional("_nonEssentialGroups", _nonEssentialGroups);
    f.Optional("_nonEssentialFadeDuration", _nonEssentialFadeDuration);
    f.Optional("_skinsRow", _skinsRow);
    f.Optional("_skinEquipButton", _skinEquipButton);
    f.Optional("_skinEquipSprite", _skinEquipSprite);
    f.Optional("_skinEquipLockedSprite", _skinEquipLockedSprite);
    f.Optional("_lockedSkinInfo", _lockedSkinInfo);
    f.Optional("_lockedSkinLevelFormat", _lockedSkinLevelFormat);
    f.Optional("_lockedSkinBoxText", _lockedSkinBoxText);
    f.Optional("_maxFoodBarSegments", _maxFoodBarSegments);
    f.Optional("_growingLabel", _growingLabel);
    f.Optional("_levelUpLabel", _levelUpLabel);
    f.Optional("_skipSleepAppearDuration", _skipSleepAppearDuration);
    f.Optional("_closeAfterSkipSleepDelay", _closeAfterSkipSleepDelay);
    f.Optional("_upgradePartAppearDuration", _upgradePartAppearDuration);
    f.Optional("_sleepInfoLabel", _sleepInfoLabel);
}

void TamagochiScreen::Construct() {
    Log::Info("{}PlayEnterAsync", LOG_PREFIX);
    // Set before the first binding, so that OnDestroy releases the buttons and events even if the
    // screen goes away without an exit.
    _listening = true;
    _closeButton->clicked.Subscribe(this, [this] {
        Log::Info("{}OnCloseClicked", LOG_PREFIX);
        GoToLobby.Raise();
    });
    if (_characterSelectButton)
        _characterSelectButton->clicked.Subscribe(this, [this] {
            Log::Info("{}OnCharacterSelectClicked", LOG_PREFIX);
            GoToShowcase.Raise();
        });
    RefreshCharacterSelect();
    if (_freeFoodButton)
        if (TamagochiFreeResourceFragment* free = _freeFoodButton->Get<TamagochiFreeResourceFragment>())
            free->Purchased.Subscribe(this, &TamagochiScreen::BurstFood);
    _eatButton->clicked.Subscribe(this, [this] {
        Log::Info("{}OnEatClicked", LOG_PREFIX);
        ShowFeedHint(false);
        FeedPressed.Raise(); // the pet gets up for it
        // The pet eats the burger on top of the pile; without one, the kind its chest brings.
        const TamagochiRoom* room = Room();
        const bool result = _pet->AddProgress(room ? room->PeekNextBurgerType() : FoodType::None);
        Log::Info("{}AddProgress result: {}", LOG_PREFIX, result);
    });
    _growButton->clicked.Subscribe(this, &TamagochiScreen::OnGrowClicked);
    if (_growTab) _growTab->clicked.Subscribe(this, &TamagochiScreen::ShowGrowTab);
    if (_wardrobeTab) _wardrobeTab->clicked.Subscribe(this, &TamagochiScreen::ShowWardrobeTab);
    if (_skipSleepRvButton) {
        Node& button = _skipSleepRvButton->GetNode();
        if (!_skipSleepBaseScaleCaptured) {
            // Captured once, because the pop-in in UpdateSkipSleep starts the button at scale 0.
            // Reading the scale again on a later run could catch it halfway and make that its
            // resting size.
            _skipSleepBaseScale = button.LocalScale();
            _skipSleepBaseScaleCaptured = true;
        }
        _skipSleepVisible = false;
        button.SetLocalScale(_skipSleepBaseScale);
        _skipSleepRvButton->SetVisible(false);
        _skipSleepRvButton->Setup(
            RVPlacement::TamagochiSkipSleep, [this](bool rewarded) { OnSkipSleepFinished(rewarded); },
            RvRestoreInfo::TamagochiSkipSleep());
        // The pet outlives the room that the video may close.
        _skipSleepRvButton->SetEarn([&pet = *_pet] { pet.SkipGrow(); });
    }
    // The divider in the layout serves only as the template that RefreshDividers clones, so it
    // stays hidden itself.
    if (_foodBarDivider) _foodBarDivider->SetActive(false);
    if (_skinEquipButton)
        _skinEquipButton->clicked.Subscribe(this, [this] {
            if (_skinsRow) _skinsRow->EquipFocused();
        });
    if (_skinsRow) _skinsRow->FocusChanged.Subscribe(this, &TamagochiScreen::OnSkinFocusChanged);
    // Run once by hand, so that the equip button, the food block and the lock text match the row's
    // focus without waiting for the first change.
    OnSkinFocusChanged();
    Subscribe();
    // Gives OnFoodChanged a true starting point. Left at 0, a spend from 10 to 7 would look like a
    // gain of 7 and rebuild the pile.
    _prevFoodScore = _food->TotalScore();
    const TamagochiRoom* room = Room();
    // Decided before ShowGrowTab and Refresh below, since both paint the state row from this flag.
    _showLevelUp = _pet->PendingGrowReveal() && room && room->IsInStyFlow();
    UpdateSkipSleep(true);
    if (_rubiesCurrency)
        _rubiesCurrency->SetActive(_featureUnlockService->IsFeatureUnlocked(Feature::TamagochiRubiesFood));
    ShowFeedHint(false);
    ShowUpgradePart("");
    ShowGrowTab();
    Refresh();
    // Instant, so the screen opens with the minor groups already in their right state instead of
    // fading them in view.
    UpdateNonEssentialVisibility(true);
}

// Each subscription is keyed by `this` and has its counterpart in Unsubscribe. An event added here
// must be added there too, or its handler stays bound after the exit.
void TamagochiScreen::Subscribe() {
    // The event's argument is ignored because ShowTab asks the service itself. Passing the present
    // tab brings up the wardrobe button once it unlocks, and falls back to the grow tab if the
    // wardrobe is locked while open.
    _swag->OnUnlockStateChanged.Subscribe(this, [this](bool) { ShowTab(_wardrobeOpen); });
    _swag->OnOwnedChanged.Subscribe(this, [this] {
        if (_wardrobeTabBadge) _wardrobeTabBadge->SetActive(!_wardrobeOpen && _swag->HasNewItems());
    });
    _food->OnScoreChanged.Subscribe(this, &TamagochiScreen::OnFoodChanged);
    TamagochiController& pet = *_pet;
    pet.OnLevelUp.Subscribe(this, [this](int level) {
        Log::Info("{}OnLevelUp | NewLevel: {}", LOG_PREFIX, level);
        const TamagochiRoom* room = Room();
        if (room && room->IsInStyFlow()) _showLevelUp = true;
        Refresh();
    });
    pet.OnProgressChanged.Subscribe(this, [this](float progress) {
        Log::Info("{}OnProgressChange | Progress: {}", LOG_PREFIX, progress);
        Refresh();
    });
    pet.OnConfigChanged.Subscribe(this, [this] {
        Log::Info("{}OnConfigChanged", LOG_PREFIX);
        Refresh();
    });
    pet.OnGrowStarted.Subscribe(this, [this](TimeSpan duration) {
        Log::Info("{}OnGrowStarted | Duration: {}", LOG_PREFIX, duration.TotalSeconds());
        Refresh();
    });
    pet.OnGrowCompleted.Subscribe(this, [this] {
        Log::Info("{}OnGrowCompleted", LOG_PREFIX);
        const TamagochiRoom* room = Room();
        // Assigned either way, unlike in the level-up handler above, which only raises the flag: a
        // growth that ends outside the sty also clears a level-up still marked as shown.
        _showLevelUp = room && room->IsInStyFlow();
        Refresh();
    });
    pet.OnHungerStarted.Subscribe(this, [this] {
        Log::Info("{}OnHungerStartedHandler", LOG_PREFIX);
        Refresh();
    });
    // Only the sign is redrawn at once; the hunger light and the satiety bar follow with the next
    // frame's Refresh.
    pet.OnEatingStarted.Subscribe(this, &TamagochiScreen::RefreshStatsBoard);
    pet.OnBurgerConsumed.Subscribe(this, [this](int remaining, int) {
        Log::Info("{}OnBurgerConsumed | {}", LOG_PREFIX, remaining);
        // The next burger has just begun: its satiety is whole.
        ShowSatiety(1, remaining);
    });
    _upgrades->OnPigRuntimeConfigUpdated.Subscribe(this, [this](const std::shared_ptr<PigFlightRuntimeConfig>&) {
        Log::Info("{}OnPigConfigUpdated", LOG_PREFIX);
        Refresh();
    });
    // The sleep text names the selected character and the select button shows the skin's preview,
    // so both are redrawn along with the sign.
    _skins->OnSkinChanged.Subscribe(this, [this](const SkinConfig&) {
        RefreshStatsBoard();
        RefreshSleep(_pet->IsGrowing());
        RefreshCharacterSelect();
    });
    Log::Info("{}Listeners subscribed", LOG_PREFIX);
}

void TamagochiScreen::Unsubscribe() {
    _swag->OnUnlockStateChanged.Unsubscribe(this);
    _swag->OnOwnedChanged.Unsubscribe(this);
    _food->OnScoreChanged.Unsubscribe(this);
    TamagochiController& pet = *_pet;
    pet.OnLevelUp.Unsubscribe(this);
    pet.OnProgressChanged.Unsubscribe(this);
    pet.OnConfigChanged.Unsubscribe(this);
    pet.OnGrowStarted.Unsubscribe(this);
    pet.OnGrowCompleted.Unsubscribe(this);
    pet.OnHungerStarted.Unsubscribe(this);
    pet.OnEatingStarted.Unsubscribe(this);
    pet.OnBurgerConsumed.Unsubscribe(this);
    _upgrades->OnPigRuntimeConfigUpdated.Unsubscribe(this);
    _skins->OnSkinChanged.Unsubscribe(this);
    Log::Info("{}Listeners unsubscribed", LOG_PREFIX);
}

void TamagochiScreen::OnFoodChanged(uint64_t value) {
    Log::Info("{}OnFoodChanged | NewFood: {} | Prev: {}", LOG_PREFIX, value, _prevFoodScore);
    // Spent food leaves with the burger that the pet eats; only a gain is dropped onto the pile here.
    if (value > _prevFoodScore) {
        // The subtraction is unsigned and holds only inside this branch, where the new value is
        // the larger one.
        Log::Info("{}Food increased by {} — rebuilding visual burgers", LOG_PREFIX, value - _prevFoodScore);
        if (TamagochiRoom* room = Room()) room->RebuildBurgers();
    }
    // Stored after a loss as well as a gain. Going 10, 7, 9, the last step must count as a gain of
    // 2; measured against 10 it would add nothing to the pile.
    _prevFoodScore = value;
    Refresh();
}

void TamagochiScreen::RefreshStatsBoard() {
    TamagochiRoom* room = Room();
    const std::shared_ptr<PigFlightRuntimeConfig>& config = _upgrades->CurrentPigRuntime();
    if (!room || !config) return;
    const TamagochiController& pet = *_pet;
    room->UpdateStats(*config, _skins->GetSelectedSkin().displayName, pet.CurrentLevel(), pet.GetPigAgeDays(),
                      pet.GetAdditionalMoney(), pet.IsEating(), &pet.EatingBonuses());
}

void TamagochiScreen::RefreshCharacterSelect() {
    if (!_characterSelectButton) return;
    const bool shown = _bundles->OwnsOtherCharacter();
    _characterSelectButton->GetNode().SetActive(shown);
    if (shown && _characterSelectIcon) {
        // A skin without a preview leaves the icon's present sprite in place.
        if (const Sprite& preview = _skins->GetSelectedSkin().preview) _characterSelectIcon->SetSprite(preview);
    }
}

void TamagochiScreen::BurstFood() {
    TamagochiRoom* room = Room();
    if (!_foodBurst || !room) return;
    // Made at the first burst, as a child of the room, and kept for the later ones.
    if (!_foodBurstInstance)
        _foodBurstInstance = Instantiate(_foodBurst, Ref(room->GetNode()))->Require<FoodExplosion>();
    // The burst leans away from the camera, over the pet's side of the room, rather than into the lens.
    if (Camera* camera = Camera::Main()) {
        const Vector3 away = camera->GetNode().Forward();
        // Only the horizontal part of the view counts. A camera looking straight down, with
        // forward (0, -1, 0), leaves a length of 0 and no direction to turn to, so the burst then
        // keeps its rotation.
        if (Length(Vector3(away.x, 0, away.z)) > 1e-3f)
            _foodBurstInstance->GetNode().SetRotation(LookRotation(-Vector3(away.x, 0, away.z)));
    }
    _foodBurstInstance->Play(FoodType::CheeseBurger, FoodSize::One, room->MouthPosition(), Ref(_eatButton->GetNode()))
        .Forget();
}

Task<> TamagochiScreen::PlayExitAsync(CancellationToken ct) {
    Log::Info("{}PlayExitAsync", LOG_PREFIX);
    // Comes before the fade, so that taps during the half second do nothing and Update no longer
    // touches the widgets or the pet's timers.
    StopListening();
    co_await Tweens::Fade(*_animationGate, 0, ExitFadeSeconds).Await(ct);
}

void TamagochiScreen::OnDestroy() {
    // A screen torn down with its state, without its exit, lets go of the same.
    if (_listening) StopListening();
}

// Shared by the exit and by OnDestroy. Clearing the flag first is what keeps the second of them
// from releasing everything again.
void TamagochiScreen::StopListening() {
    _listening = false;
    _closeButton->clicked.Unsubscribe(this);
    _eatButton->clicked.Unsubscribe(this);
    _growButton->clicked.Unsubscribe(this);
    if (_characterSelectButton) _characterSelectButton->clicked.Unsubscribe(this);
    if (_skinEquipButton) _skinEquipButton->clicked.Unsubscribe(this);
    if (_growTab) _growTab->clicked.Unsubscribe(this);
    if (_wardrobeTab) _wardrobeTab->clicked.Unsubscribe(this);
    if (_skinsRow) {
        // The focus is cleared while OnSkinFocusChanged is still bound, so a change raised here
        // can still take the tried-on look off the pet.
        _skinsRow->ClearFocus();
        _skinsRow->FocusChanged.Unsubscribe(this);
    }
    // The breath has no end of its own, so it must be cancelled here. Emptying the optional first
    // means that anything run by the cancellation already finds no animation in progress.
    if (_stateAnimCts) std::exchange(_stateAnimCts, std::nullopt)->Cancel();
    if (_skipSleepRvButton) Tweens::Kill(_skipSleepRvButton->GetNode());
    if (TamagochiRoom* room = Room()) room->OnPartUpgradeText.Unsubscribe(this);
    // Unsubscribe dereferences `_pet`, so it runs only while the pet is there.
    if (_pet) Unsubscribe();
}

// Brings the equip button, the feeding controls, the lock text and the look worn in the room in
// line with the row's focus. No row and no focused item are treated alike: the equip button hides
// and the preview is cleared.
void TamagochiScreen::OnSkinFocusChanged() {
    const SwagBoxItemConfig* item = _skinsRow ? _skinsRow->Focused() : nullptr;
    const bool locked = _skinsRow && _skinsRow->FocusedLocked();
    if (_skinEquipButton) {
        _skinEquipButton->GetNode().SetActive(item != nullptr);
        // A locked look still shows the button, but greyed and not pressable; only the lack of an
        // item hides it.
        _skinEquipButton->SetInteractable(!locked);
        if (auto* image = _skinEquipButton->GetNode().Get<Image>())
            image->SetStyle(locked ? _skinEquipLockedSprite : _skinEquipSprite);
    }
    if (_foodBlock) {
        // Alpha alone would leave invisible buttons that still take taps, so interaction and
        // raycasts are switched together with it.
        _foodBlock->SetAlpha(locked ? 0.0f : 1.0f);
        _foodBlock->SetInteractable(!locked);
        _foodBlock->SetBlocksRaycasts(!locked);
    }
    if (_lockedSkinInfo) {
        _lockedSkinInfo->GetNode().SetActive(locked);
        if (locked) {
            // Relies on the row reporting a locked focus only while it has a focused item, since
            // `item` is dereferenced without a check of its own.
            const std::string boost = TamagochiSkinsRow::BoostOf(*item);
            // A level below 1 means that no pet level unlocks the look, so the text points to the
            // boxes. Level 5 gives AVAILABLE AT LV 5, and a boost, if there is one, takes the line
            // above.
            const int level = item->skin->UnlockTamagochiLevel();
            _lockedSkinInfo->SetText((boost.empty() ? "" : boost + "\n") +
                                     (level < 1 ? _lockedSkinBoxText : Format(_lockedSkinLevelFormat, level)));
        }
    }
    if (item)
        _roomFactory->PreviewSkin(*item->skin, locked);
    else
        _roomFactory->ClearPreview();
}

void TamagochiScreen::ShowUpgradePart(const std::string& text) {
    if (!_upgradePartText) return;
    Node& node = _upgradePartText->GetNode();
    // A pop-in still running from the previous text would go on changing the scale that is reset
    // below, or that of a hidden node.
    Tweens::Kill(node);
    node.SetActive(!text.empty());
    if (text.empty()) return;
    _upgradePartText->SetText(text);
    node.SetLocalScale(Vector3(0));
    Tweens::Scale(node, 1.0f, _upgradePartAppearDuration).SetEase(Ease::OutBack).SetLink(node);
}

void TamagochiScreen::OfferBroughtBurger(bool canFeed) {
    // The request stays pending until the pet can be fed with the grow tab open, so a burger
    // brought home during a sleep is offered after it.
    if (!canFeed || !_gameEvents->PendingBurgerFeed) return;
    // Cleared before anything is started, because Refresh comes here every frame and would
    // otherwise repeat the offer.
    _gameEvents->PendingBurgerFeed = false;
    if (_tutorial->IsPending(TutorialIds::BurgerFeed))
        _tutorial->TryStart(TutorialIds::BurgerFeed);
    else
        ShowFeedHint(true);
}

void TamagochiScreen::ShowFeedHint(bool shown) {
    if (_feedHint) _feedHint->SetActive(shown);
}

void TamagochiScreen::Update() {
    // Once the exit has let go, the screen only fades.
    if (!_pet || !_listening) return;
    // Burgers run out and a grow ends on the frame they are due while the screen is open.
    _pet->TickBurgerTimers();
    // The timers run before Refresh, so that what ends on this frame is also shown on it.
    _pet->CheckGrowTimer();
    // A room opened on a growth that ended while it was closed puts the pet in its sty a frame after the screen is up.
    if (!_showLevelUp && _pet->PendingGrowReveal())
        if (const TamagochiRoom* room = Room(); room && room->IsInStyFlow()) _showLevelUp = true;
    Refresh();
    UpdateNonEssentialVisibility(false);
    UpdateSkipSleep(false);
    // Must follow UpdateSkipSleep, which may have just pushed `_closeHiddenUntil` forward; in the
    // other order the close button would flash for one frame as the pet falls asleep.
    UpdateCloseButton(_pet->IsGrowing());
}

// Acts only when the pet enters or leaves the sty flow, unless `instant` forces the present state.
// Without that test the fades would restart every frame and never finish.
void TamagochiScreen::UpdateNonEssentialVisibility(bool instant) {
    const TamagochiRoom* room = Room();
    const bool hidden = room && room->IsInStyFlow();
    if (hidden == _nonEssentialHidden && !instant) return;
    _nonEssentialHidden = hidden;
    // Back from the sty the level-up has been seen.
    if (!hidden && _showLevelUp) {
        _showLevelUp = false;
        _stateGroup->SetActive(false);
        // Needed here because, with the flag down and no growth, RefreshHungryAnimation sees no
        // reason to repaint the row. If the pet is growing again, this call turns the row back on
        // with its countdown.
        UpdateStateVisuals(_pet->IsEating(), _pet->IsStarving(), _pet->IsGrowing());
    }
    for (const Ref<CanvasGroup>& group : _nonEssentialGroups) {
        if (!group) continue;
        // A pet that turns back within the fade's time would otherwise leave two fades pulling the
        // same group in opposite directions.
        Tweens::Kill(*group);
        const float alpha = hidden ? 0.0f : 1.0f;
        if (instant)
            group->SetAlpha(alpha);
        else
            Tweens::Fade(*group, alpha, _nonEssentialFadeDuration).SetLink(group->GetNode());
        // Input is cut or restored at once, not at the end of the fade.
        group->SetInteractable(!hidden);
        group->SetBlocksRaycasts(!hidden);
    }
}

// Null when there is no current room. The callers look it up afresh each time and take null as a
// pet that is neither in the sty flow nor asleep.
TamagochiRoom* TamagochiScreen::Room() const {
    return _roomFactory->CurrentRoom.Get();
}

// Peeks at the same burger as the eat button's handler, so the price on the button belongs to the
// burger that a press will feed. With no burger on the pile or no room, the pet's own cost stands
// in.
uint64_t TamagochiScreen::NextEatCost() const {
    const TamagochiRoom* room = Room();
    const FoodType next = room ? room->PeekNextBurgerType() : FoodType::None;
    // A kind is worth its value in food points.
    return next == FoodType::None ? _pet->GetEatCost() : static_cast<uint64_t>(next);
}

// Safe to repeat: it derives everything from the services' present values, so an event handler and
// the frame's Update may both call it without harm.
void TamagochiScreen::Refresh() {
    const TamagochiController& pet = *_pet;
    const uint64_t food = _food->TotalScore();
    const bool maxed = pet.IsMaxLevel();
    const bool growing = pet.IsGrowing();
    // Growing and the top level both rule this out, so it can decide by itself between the eat
    // button and the grow button.
    const bool canGrow = !maxed && !growing && pet.CanUpgrade();
    const float progress = pet.GetCurrentProgress();
    // Written when it changes: the screen refreshes every frame.
    std::string trace =
        fmt::format("{}RefreshUI | Food: {} | Level: {} | MaxLevel: {} | Progress: {} | IsGrowing: {} | "
                    "CanGrow: {} | AllMaxed: {}",
                    LOG_PREFIX, food, pet.CurrentLevel(), pet.MaxLevel(), progress, growing, canGrow, maxed);
    if (trace != _lastRefreshTrace) Log::Info("{}", _lastRefreshTrace = std::move(trace));
    const uint64_t nextCost = NextEatCost();
    // Having exactly the cost is enough: 5 points against a cost of 5 still feed the pet.
    const bool outOfFood = food < nextCost;
    // With 3 points against a cost of 5, free food takes the eat button's place. If the service is
    // disabled or the layout has no such button, the eat button stays with its lock look instead.
    const bool freeFood = !growing && !canGrow && !maxed && outOfFood && _freeFoodButton &&
                          _freeResources->IsEnabled(FreeResourceType::Tamagochi);

    _foodText->SetText("<sprite=0> " + StringExtensions::ToStringWithSpaces(food));
    _eatPriceText->SetText("<sprite=0> " + StringExtensions::ToStringWithSpaces(nextCost));
    // On the grow tab exactly one of the eat, grow and free food buttons is switched on, and in
    // the wardrobe none. The conditions below exclude each other and have to be changed together.
    const bool feeding = !_wardrobeOpen;
    // While the pet grows the button stays, locked.
    _eatButton->GetNode().SetActive(feeding && !canGrow && !freeFood);
    const bool canFeed = !canGrow && !outOfFood && !growing && !maxed;
    _eatButton->SetInteractable(canFeed);
    if (auto* image = _eatButton->GetNode().Get<Image>()) image->SetStyle(canFeed ? _eatImage : _lockImage);
    // The tab is part of the condition, so that a burger's hint or lesson is not used up while the
    // wardrobe covers the feed button.
    OfferBroughtBurger(feeding && canFeed);
    _growButton->GetNode().SetActive(feeding && canGrow);
    _growButton->SetInteractable(canGrow);
    if (auto* image = _growButton->GetNode().Get<Image>()) image->SetStyle(canGrow ? _growImage : _lockImage);
    if (_foodBlock) _foodBlock->GetNode().SetActive(feeding && !growing);
    if (_freeFoodButton) _freeFoodButton->SetActive(feeding && freeFood);
    RefreshProgress(canGrow, growing, outOfFood);
    RefreshHungryAnimation(canGrow, growing, pet.IsStarving());
    // A cost of 0 at the top level removes the dividers, as there is nothing left to fill towards.
    RefreshDividers(maxed ? 0 : pet.GetUpgradeCost());
    RefreshSatiety();
    RefreshSleep(growing);
    if (_wardrobeTabBadge) _wardrobeTabBadge->SetActive(!_wardrobeOpen && _swag->HasNewItems());
    RefreshStatsBoard();
    std::string buttons =
        fmt::format("{}Buttons | EatInteractable: {} | GrowInteractable: {}", LOG_PREFIX, canFeed, canGrow);
    if (buttons != _lastButtonsTrace) Log::Info("{}", _lastButtonsTrace = std::move(buttons));
}

void TamagochiScreen::RefreshProgress(bool canGrow, bool growing, bool outOfFood) {
    const TamagochiController& pet = *_pet;
    _fullness->SetFillAmount(pet.GetCurrentProgress());
    // While the pet grows or once it is grown the text keeps its words and fades out.
    if (pet.IsMaxLevel() || growing) return;
    // Being ready to grow wins over an empty store, since growing then needs no further meal.
    _pigHungryText->SetText(
        canGrow     ? "READY TO GROW!"
        : outOfFood ? "<color=#FF9500>OUT OF FOOD!</color>"
                    : fmt::format("EAT <color=#FF9500>{}</color> MORE TO GROW", pet.GetFoodNeededToLevelUp()));
}

void TamagochiScreen::UpdateStateVisuals(bool eating, bool starving, bool growing) {
    if (_stateBarImage) {
        // Growing takes precedence; a pet that neither grows, eats nor starves leaves the bar's
        // last style as it was.
        if (growing)
            _stateBarImage->SetStyle(_growBarSprite);
        else if (eating || starving)
            _stateBarImage->SetStyle(_eatingstarvingBarSprite);
    }
    if (_hungerIndicator) {
        Color color = eating ? _eatingIndicatorColor : _starvingIndicatorColor;
        // The light is hidden through its alpha, whatever the configured colours hold. When the
        // pet both eats and starves, eating picks the colour.
        color.a = eating || starving ? 1.0f : 0.0f;
        _hungerIndicator->SetColor(color);
    }
    // The words below are written even while the row is hidden, so they are current when the
    // wardrobe closes.
    const bool shown = (growing || _showLevelUp) && !_wardrobeOpen;
    _stateGroup->SetActive(shown);
    if (_showLevelUp)
        _stateText->SetText(_levelUpLabel);
    else if (growing)
        _stateText->SetText(_growingLabel + " " + FormatGrowCountdown(_pet->GetGrowTimeRemaining()));
    // Remembered for the comparisons in RefreshHungryAnimation. Being able to grow is not saved
    // here, as it affects only the animation, and that method stores it itself.
    _isCurrentlyEating = eating;
    _isCurrentlyStarving = starving;
    _isCurrentlyGrowing = growing;
    _stateVisualsShown = true;
}

void TamagochiScreen::RefreshHungryAnimation(bool canGrow, bool growing, bool starving) {
    // This test must come before the call to UpdateStateVisuals below, which overwrites the
    // starving and growing flags and would hide the change from the animation.
    if (!_stateAnimCts || starving != _isCurrentlyStarving || canGrow != _isCurrentlyCanGrow ||
        growing != _isCurrentlyGrowing) {
        // Entering shows the text at once; a later change fades it.
        const bool instant = !_stateAnimCts;
        const bool breathes = !growing && !_pet->IsMaxLevel();
        // Two loops left running would write different looks to the same text on each frame.
        if (_stateAnimCts) _stateAnimCts->Cancel();
        // Linked to the screen's own destruction, so the endless breath cannot outlive the text it
        // writes to.
        _stateAnimCts = CancellationSource::Linked({DestroyToken()});
        _isCurrentlyCanGrow = canGrow;
        AnimateHungryTextAsync(breathes, instant, _stateAnimCts->Token()).Forget();
    }
    // Eating alone changes the look of the state row, not the animation.
    const bool eating = _pet->IsEating();
    // Growth repaints every frame because the countdown moves; the other states repaint only when
    // something differs or when nothing has been painted yet.
    if (!_stateVisualsShown || eating != _isCurrentlyEating || starving != _isCurrentlyStarving ||
        growing != _isCurrentlyGrowing || growing || _showLevelUp)
        UpdateStateVisuals(eating, starving, growing);
}

Task<> TamagochiScreen::AnimateHungryTextAsync(bool breathes, bool instant, CancellationToken ct) {
    const Ref<Text> text = _pigHungryText;
    Node& node = text->GetNode();
    // Taken from the text itself rather than from a stored look, so a new animation picks up the
    // scale at which the cancelled one stopped.
    const HungryLook from{.alpha = text->GetColor().a, .scale = node.LocalScale().x};
    // The fade-out ends at rest; the breath goes on until it is cancelled.
    const float fadeOut = instant ? 0.0f : 1.0f;
    for (float seconds = 0;; seconds += Time::DeltaTime()) {
        // Checked before the text is touched, so a cancelled loop cannot overwrite what its
        // successor has drawn.
        ct.ThrowIfCancelled();
        const HungryLook look = HungryTextLook(breathes, seconds, from, instant);
        text->SetAlpha(look.alpha);
        node.SetLocalScale(Vector3(look.scale));
        // Tested after the look is written, so the last pass leaves alpha 0 and scale 1 behind. An
        // instant fade-out writes once and ends here.
        if (!breathes && seconds >= fadeOut) co_return;
        co_await NextFrame(ct);
    }
}

void TamagochiScreen::RefreshDividers(uint64_t cost) {
    if (!_foodBarDivider) return;
    const uint64_t segments = FoodBarSegments(cost, _maxFoodBarSegments);
    // Most frames end here; the dividers are rebuilt only when the number of parts changes.
    if (segments == _foodBarSegments) return;
    for (const Ref<Node>& divider : std::exchange(_foodBarDividers, {}))
        if (divider) divider->Destroy();
    _foodBarSegments = segments;
    // The bar's outer edges need no mark, so there is one divider fewer than parts: 4 parts put
    // them at 0.25, 0.5 and 0.75, while 0 or 1 part puts none.
    for (uint64_t i = 1; i < segments; ++i) {
        const Ref<Node> divider = Clone(*_foodBarDivider, _foodBarDivider->Parent());
        auto& rect = divider->Require<UiRect>();
        const float x = static_cast<float>(i) / static_cast<float>(segments);
        // Both anchors get the same horizontal fraction, so the divider keeps its place when the
        // bar's width changes, and its vertical anchors stay as laid out.
        rect.SetAnchors(Vector2(x, rect.AnchorMin().y), Vector2(x, rect.AnchorMax().y));
        rect.SetAnchoredPosition(Vector2(0, rect.AnchoredPosition().y));
        // The clone comes from a template that is switched off, so it has to be switched on.
        divider->SetActive(true);
        _foodBarDividers.push_back(divider);
    }
}

// Replaces on the next frame the full bar that the burger handler shows, so that value only
// bridges the time until then.
void TamagochiScreen::RefreshSatiety() {
    ShowSatiety(_pet->GetSatietyProgress01(), _pet->BurgersRemaining());
}

void TamagochiScreen::ShowSatiety(float satiety, int burgersRemaining) {
    // The small threshold keeps a remainder close to zero from leaving an empty bar on screen.
    if (_burgerSatietyBar) _burgerSatietyBar->SetActive(!_wardrobeOpen && satiety >= 0.0001f);
    if (_satietyBar) _satietyBar->SetFillAmount(satiety);
    if (_burgersCountText) _burgersCountText->SetText(burgersRemaining < 1 ? "" : fmt::format("{}", burgersRemaining));
}

void TamagochiScreen::RefreshSleep(bool growing) {
    const TamagochiRoom* room = Room();
    const bool asleep = room && room->IsAsleep();
    if (_sleepInfoText) {
        // The level-up message takes precedence, so the two texts are not shown together.
        _sleepInfoText->GetNode().SetActive(growing && asleep && !_showLevelUp);
        _sleepInfoText->SetText(
            Format(_sleepInfoLabel, _swag->SelectedCharacter() == SkinCharacter::Goat ? "Goat" : "Pig"));
    }
}

// A growing pet hides the button until it is asleep, but with no room there is no walk to wait for
// and the button stays. The wait set by UpdateSkipSleep applies on top, in unscaled time, so a
// slowed or paused game does not lengthen it.
void TamagochiScreen::UpdateCloseButton(bool growing) {
    const TamagochiRoom* room = Room();
    const bool asleep = room && room->IsAsleep();
    // Nobody leaves while the pet is still on its way into the sty, nor just as the video to skip its sleep appears.
    _closeButton->GetNode().SetActive((!growing || !room || asleep) && Time::UnscaledNow() >= _closeHiddenUntil);
}

void TamagochiScreen::UpdateSkipSleep(bool instant) {
    if (!_skipSleepRvButton) return;
    const TamagochiRoom* room = Room();
    const bool offered = _pet->CanSkipGrowWithRv() && _pet->IsGrowing() && room && room->IsAsleep();
    // Past this point only when the offer changes or `instant` asks for it; otherwise the pop-in
    // would start over each frame.
    if (offered == _skipSleepVisible && !instant) return;
    _skipSleepVisible = offered;
    Node& button = _skipSleepRvButton->GetNode();
    Tweens::Kill(button);
    if (!offered) {
        // The killed pop-in may have stopped at any size, so the resting scale is put back before
        // the button is hidden.
        button.SetLocalScale(_skipSleepBaseScale);
        _skipSleepRvButton->SetVisible(false);
        return;
    }
    // Only a close button that is already hidden is held back longer; one in view is not taken
    // away. With the delay of 1, an offer at second 20 keeps it hidden until 21.
    if (!_closeButton->GetNode().IsActiveSelf()) _closeHiddenUntil = Time::UnscaledNow() + _closeAfterSkipSleepDelay;
    _skipSleepRvButton->SetVisible(true);
    _skipSleepRvButton->RefreshVisuals();
    if (instant) {
        button.SetLocalScale(_skipSleepBaseScale);
        return;
    }
    button.SetLocalScale(Vector3(0));
    Tweens::Scale(button, _skipSleepBaseScale, _skipSleepAppearDuration).SetEase(Ease::OutBack).SetLink(button);
}

void TamagochiScreen::ShowTab(bool wardrobe) {
    // Opening the wardrobe starts with no look in focus, whatever was picked there before.
    if (wardrobe && _skinsRow) _skinsRow->ClearFocus();
    // A request for the wardrobe while it is locked ends on the grow tab.
    _wardrobeOpen = wardrobe && _swag->IsUnlocked();
    if (_wardrobeTab) _wardrobeTab->GetNode().SetActive(_swag->IsUnlocked() && !_wardrobeOpen);
    for (const Ref<Node>& object : _growTabObjects)
        if (object) object->SetActive(!_wardrobeOpen);
    for (const Ref<Node>& object : _wardrobeTabObjects)
        if (object) object->SetActive(_wardrobeOpen);
    if (_wardrobeTabBadge) _wardrobeTabBadge->SetActive(!_wardrobeOpen && _swag->HasNewItems());
    // The state row depends on the open tab, so it is repainted at once. The eat and grow buttons
    // depend on it too, but follow with the next Refresh.
    if (_pet) UpdateStateVisuals(_pet->IsEating(), _pet->IsStarving(), _pet->IsGrowing());
}

void TamagochiScreen::OnGrowClicked() {
    Log::Info("{}OnGrowClicked", LOG_PREFIX);
    // Ends any try-on before the growth starts.
    if (_skinsRow) _skinsRow->ClearFocus();
    const bool result = _pet->TryUpgrade();
    // The result is only logged; the screen reacts to a started growth through the pet's events
    // and its own Update.
    Log::Info("{}TryUpgrade result: {}", LOG_PREFIX, result);
}

// Nothing is granted here: the sleep is skipped by the SetEarn callback from Construct, and the
// screen picks up the outcome from the pet's state.
void TamagochiScreen::OnSkipSleepFinished(bool rewarded) {
    Log::Info("{}SkipSleep RV finished | Rewarded: {}", LOG_PREFIX, rewarded);
}

} // namespace Vostrelin
