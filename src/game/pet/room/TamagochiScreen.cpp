#include "game/pet/room/TamagochiScreen.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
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
#include "game/tutorial/TutorialIds.h"
#include "game/tutorial/TutorialService.h"

namespace Vostrelin {

REGISTER_COMPONENT(TamagochiScreen);

std::string TamagochiScreen::FormatGrowCountdown(TimeSpan left) {
    return StringFormatHelper::HoursAndMinutes(static_cast<int64_t>(left.TotalSeconds()));
}

uint64_t TamagochiScreen::FoodBarSegments(uint64_t cost, int maxSegments) {
    return cost <= static_cast<uint64_t>(std::max(0, maxSegments)) ? cost : 0;
}

TamagochiScreen::HungryLook TamagochiScreen::HungryTextLook(bool breathes, float seconds, HungryLook from,
                                                            bool instant) {
    const auto lerp = [](float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); };
    if (!breathes) {
        if (instant || seconds >= 1) return {.alpha = 0, .scale = 1};
        return {.alpha = lerp(from.alpha, 0, seconds), .scale = lerp(from.scale, 1, seconds)};
    }
    const float fadeIn = instant ? 0.0f : 0.5f;
    if (seconds < fadeIn)
        return {.alpha = lerp(0, 1, seconds / fadeIn), .scale = lerp(from.scale, 1.05f, seconds / fadeIn)};
    // A breath: two seconds, shrinking and dimming for the first, swelling back for the second.
    const float breath = std::fmod(seconds - fadeIn, 2.0f);
    const float t = breath < 1 ? breath : 2 - breath;
    return {.alpha = lerp(1, 0.8f, t), .scale = lerp(1.05f, 0.95f, t)};
}

void TamagochiScreen::Describe(Fields& f) {
    ScreenView::Describe(f);
    f("_closeButton", _closeButton);
    f.Optional("_characterSelectButton", _characterSelectButton);
    f.Optional("_characterSelectIcon", _characterSelectIcon);
    f.Optional("_foodBurst", _foodBurst);
    f("_eatButton", _eatButton);
    f("_eatPriceText", _eatPriceText);
    f("_growButton", _growButton);
    f("_foodText", _foodText);
    f.Optional("_foodBlock", _foodBlock);
    f("_levelText", _levelText);
    f("_fullness", _fullness);
    f("_pigHungryText", _pigHungryText);
    f.Optional("_foodBarDivider", _foodBarDivider);
    f.Optional("_burgerSatietyBar", _burgerSatietyBar);
    f.Optional("_satietyBar", _satietyBar);
    f.Optional("_burgersCountText", _burgersCountText);
    f("_stateGroup", _stateGroup);
    f("_stateText", _stateText);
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
    f.Optional("_lockedSkinInfo", _lockedSkinInfo);
    f.Optional("_lockedSkinLevelFormat", _lockedSkinLevelFormat);
    f.Optional("_lockedSkinBoxText", _lockedSkinBoxText);
    f.Optional("_maxFoodBarSegments", _maxFoodBarSegments);
    f.Optional("_growingLabel", _growingLabel);
    f.Optional("_sleepInfoLabel", _sleepInfoLabel);
}

void TamagochiScreen::Construct() {
    _closeButton->clicked.Subscribe(this, [this] { GoToLobby.Raise(); });
    if (_characterSelectButton) _characterSelectButton->clicked.Subscribe(this, [this] { GoToShowcase.Raise(); });
    RefreshCharacterSelect();
    if (_freeFoodButton)
        if (TamagochiFreeResourceFragment* free = _freeFoodButton->Get<TamagochiFreeResourceFragment>())
            free->Purchased.Subscribe(this, &TamagochiScreen::BurstFood);
    _eatButton->clicked.Subscribe(this, [this] {
        ShowFeedHint(false);
        FeedPressed.Raise();
    });
    _growButton->clicked.Subscribe(this, &TamagochiScreen::OnGrowClicked);
    if (_growTab) _growTab->clicked.Subscribe(this, [this] { ShowTab(false); });
    if (_wardrobeTab) _wardrobeTab->clicked.Subscribe(this, [this] { ShowTab(true); });
    if (_skipSleepRvButton) {
        _skipSleepRvButton->Setup(
            RVPlacement::TamagochiSkipSleep, [this](bool rewarded) { OnSkipSleepFinished(rewarded); },
            RvRestoreInfo::TamagochiSkipSleep());
        // The pet outlives the room that the video may close.
        _skipSleepRvButton->SetEarn([&pet = *_pet] { pet.SkipGrow(); });
        _skipSleepRvButton->SetVisible(false);
    }
    if (_foodBarDivider) _foodBarDivider->SetActive(false);
    if (_skinEquipButton)
        _skinEquipButton->clicked.Subscribe(this, [this] {
            if (_skinsRow) _skinsRow->EquipFocused();
        });
    if (_skinsRow) _skinsRow->FocusChanged.Subscribe(this, &TamagochiScreen::OnSkinFocusChanged);
    OnSkinFocusChanged();
    ShowFeedHint(false);
    ShowUpgradePart("");
    ShowTab(false);
    Refresh();
    UpdateNonEssentialVisibility(true);
}

void TamagochiScreen::RefreshCharacterSelect() {
    if (!_characterSelectButton) return;
    const bool shown = _bundles->OwnsOtherCharacter();
    _characterSelectButton->GetNode().SetActive(shown);
    if (shown && _characterSelectIcon) {
        if (const Sprite& preview = _skins->GetSelectedSkin().preview) _characterSelectIcon->SetSprite(preview);
    }
}

void TamagochiScreen::BurstFood() {
    TamagochiRoom* room = Room();
    if (!_foodBurst || !room) return;
    if (!_foodBurstInstance)
        _foodBurstInstance = Instantiate(_foodBurst, Ref(room->GetNode()))->Require<FoodExplosion>();
    // The burst leans away from the camera, over the pet's side of the room, rather than into the lens.
    if (Camera* camera = Camera::Main()) {
        const Vector3 away = camera->GetNode().Forward();
        if (Length(Vector3(away.x, 0, away.z)) > 1e-3f)
            _foodBurstInstance->GetNode().SetRotation(LookRotation(-Vector3(away.x, 0, away.z)));
    }
    _foodBurstInstance->Play(FoodType::CheeseBurger, FoodSize::One, room->MouthPosition(), Ref(_eatButton->GetNode()))
        .Forget();
}

void TamagochiScreen::OnDestroy() {
    if (!_skinsRow) return;
    _skinsRow->ClearFocus();
    _skinsRow->FocusChanged.Unsubscribe(this);
}

void TamagochiScreen::OnSkinFocusChanged() {
    const SwagBoxItemConfig* item = _skinsRow ? _skinsRow->Focused() : nullptr;
    const bool locked = _skinsRow && _skinsRow->FocusedLocked();
    if (_skinEquipButton) _skinEquipButton->GetNode().SetActive(item && !locked);
    if (_lockedSkinInfo) {
        _lockedSkinInfo->GetNode().SetActive(locked);
        if (locked) {
            const std::string boost = TamagochiSkinsRow::BoostOf(*item);
            const int level = item->skin->UnlockTamagochiLevel();
            _lockedSkinInfo->SetText((boost.empty() ? "" : boost + "\n") +
                                     (level < 1 ? _lockedSkinBoxText : Format(_lockedSkinLevelFormat, level)));
        }
    }
    if (item)
        _rooms->PreviewSkin(*item->skin, locked);
    else
        _rooms->ClearPreview();
}

void TamagochiScreen::ShowUpgradePart(const std::string& text) {
    if (!_upgradePartText) return;
    Node& node = _upgradePartText->GetNode();
    Tweens::Kill(node);
    node.SetActive(!text.empty());
    if (text.empty()) return;
    _upgradePartText->SetText(text);
    node.SetLocalScale(Vector3(0));
    Tweens::Scale(node, 1.0f, 0.35f).SetEase(Ease::OutBack).SetLink(node);
}

void TamagochiScreen::OfferBroughtBurger(bool canFeed) {
    if (!canFeed || !_gameEvents->PendingBurgerFeed) return;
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
    if (!_pet) return;
    // Burgers run out and a grow ends on the frame they are due while the screen is open.
    _pet->TickBurgerTimers();
    _pet->CheckGrowTimer();
    Refresh();
    UpdateNonEssentialVisibility(false);
}

void TamagochiScreen::UpdateNonEssentialVisibility(bool instant) {
    const TamagochiRoom* room = Room();
    const bool hidden = room && room->IsInStyFlow();
    if (hidden == _nonEssentialHidden && !instant) return;
    _nonEssentialHidden = hidden;
    for (const Ref<CanvasGroup>& group : _nonEssentialGroups) {
        if (!group) continue;
        Tweens::Kill(*group);
        const float alpha = hidden ? 0.0f : 1.0f;
        if (instant)
            group->SetAlpha(alpha);
        else
            Tweens::Fade(*group, alpha, _nonEssentialFadeDuration).SetLink(group->GetNode());
        group->SetInteractable(!hidden);
        group->SetBlocksRaycasts(!hidden);
    }
}

TamagochiRoom* TamagochiScreen::Room() const {
    return _rooms->CurrentRoom.Get();
}

uint64_t TamagochiScreen::NextEatCost() const {
    return _pet->GetEatCost();
}

void TamagochiScreen::Refresh() {
    const TamagochiController& pet = *_pet;
    const uint64_t food = _food->TotalScore();
    const bool maxed = pet.IsMaxLevel();
    const bool growing = pet.IsGrowing();
    const bool canGrow = !maxed && !growing && pet.CanUpgrade();
    const uint64_t nextCost = NextEatCost();
    const bool outOfFood = food < nextCost;
    const bool freeFood = !growing && !canGrow && !maxed && outOfFood && _freeFoodButton &&
                          _freeResources->IsEnabled(FreeResourceType::Tamagochi);

    // The same count as the looks it unlocks: "LV 1" brings the look marked LV 1.
    _levelText->SetText(fmt::format("LV {}", pet.CurrentLevel()));
    _foodText->SetText("<sprite=0> " + StringExtensions::ToStringWithSpaces(food));
    _eatPriceText->SetText("<sprite=0> " + StringExtensions::ToStringWithSpaces(nextCost));
    const bool feeding = !_wardrobeOpen;
    _eatButton->GetNode().SetActive(feeding && !canGrow && !freeFood && !growing);
    const bool canFeed = !canGrow && !outOfFood && !growing && !maxed;
    _eatButton->SetInteractable(canFeed);
    OfferBroughtBurger(feeding && canFeed);
    _growButton->GetNode().SetActive(feeding && canGrow);
    if (_foodBlock) _foodBlock->SetActive(feeding && !growing);
    if (_freeFoodButton) _freeFoodButton->SetActive(feeding && freeFood);
    RefreshProgress(canGrow, growing, outOfFood);
    RefreshHungryAnimation(canGrow, growing);
    RefreshDividers(maxed ? 0 : pet.GetUpgradeCost());
    RefreshSatiety();
    RefreshSleep(growing);
    if (_wardrobeTabBadge) _wardrobeTabBadge->SetActive(!_wardrobeOpen && _swag->HasNewItems());
}

void TamagochiScreen::RefreshProgress(bool canGrow, bool growing, bool outOfFood) {
    const TamagochiController& pet = *_pet;
    _fullness->SetFillAmount(pet.GetCurrentProgress());
    // While the pet grows or once it is grown the text keeps its words and fades out.
    if (pet.IsMaxLevel() || growing) return;
    _pigHungryText->SetText(
        canGrow     ? "READY TO GROW!"
        : outOfFood ? "<color=#FF9500>OUT OF FOOD!</color>"
                    : fmt::format("EAT <color=#FF9500>{}</color> MORE TO GROW", pet.GetFoodNeededToLevelUp()));
}

void TamagochiScreen::RefreshHungryAnimation(bool canGrow, bool growing) {
    const bool starving = _pet->IsStarving();
    Node& node = _pigHungryText->GetNode();
    if (!_hungryAnimating || starving != _wasStarving || canGrow != _couldGrow || growing != _wasGrowing) {
        // Entering shows the text at once; a later change fades it.
        _hungryInstant = !_hungryAnimating;
        _hungryAnimating = true;
        _hungryBreathes = !growing && !_pet->IsMaxLevel();
        _hungrySeconds = 0;
        _hungryFrom = {.alpha = _pigHungryText->GetColor().a, .scale = node.LocalScale().x};
        _wasStarving = starving;
        _couldGrow = canGrow;
        _wasGrowing = growing;
    } else {
        _hungrySeconds += Time::DeltaTime();
    }
    const HungryLook look = HungryTextLook(_hungryBreathes, _hungrySeconds, _hungryFrom, _hungryInstant);
    _pigHungryText->SetAlpha(look.alpha);
    node.SetLocalScale(Vector3(look.scale));
}

void TamagochiScreen::RefreshDividers(uint64_t cost) {
    if (!_foodBarDivider) return;
    const uint64_t segments = FoodBarSegments(cost, _maxFoodBarSegments);
    if (segments == _segments) return;
    for (const Ref<Node>& divider : std::exchange(_dividers, {}))
        if (divider) divider->Destroy();
    _segments = segments;
    for (uint64_t i = 1; i < segments; ++i) {
        const Ref<Node> divider = Clone(*_foodBarDivider, _foodBarDivider->Parent());
        auto& rect = divider->Require<UiRect>();
        const float x = static_cast<float>(i) / static_cast<float>(segments);
        rect.SetAnchors(Vector2(x, rect.AnchorMin().y), Vector2(x, rect.AnchorMax().y));
        rect.SetAnchoredPosition(Vector2(0, rect.AnchoredPosition().y));
        divider->SetActive(true);
        _dividers.push_back(divider);
    }
}

void TamagochiScreen::RefreshSatiety() {
    const TamagochiController& pet = *_pet;
    const float satiety = pet.GetSatietyProgress01();
    if (_burgerSatietyBar) _burgerSatietyBar->SetActive(!_wardrobeOpen && satiety >= 0.0001f);
    if (_satietyBar) _satietyBar->SetFillAmount(satiety);
    if (_burgersCountText)
        _burgersCountText->SetText(pet.BurgersRemaining() < 1 ? ""
                                                              : fmt::format("<sprite=0> {}", pet.BurgersRemaining()));
}

void TamagochiScreen::RefreshSleep(bool growing) {
    const TamagochiRoom* room = Room();
    const bool asleep = room && room->IsAsleep();
    _stateGroup->SetActive(growing && !_wardrobeOpen);
    if (growing) _stateText->SetText(_growingLabel + " " + FormatGrowCountdown(_pet->GetGrowTimeRemaining()));
    if (_sleepInfoText) {
        _sleepInfoText->GetNode().SetActive(growing && asleep);
        _sleepInfoText->SetText(
            Format(_sleepInfoLabel, _swag->SelectedCharacter() == SkinCharacter::Goat ? "Goat" : "Pig"));
    }
    // Nobody leaves while the pet is still on its way into the sty.
    _closeButton->GetNode().SetActive(!growing || !room || asleep);
    if (_skipSleepRvButton) {
        const bool offered = _pet->CanSkipGrowWithRv() && growing && asleep;
        const bool shown = _skipSleepRvButton->GetNode().IsActiveSelf();
        if (offered != shown) {
            _skipSleepRvButton->SetVisible(offered);
            if (offered) _skipSleepRvButton->RefreshVisuals();
        }
    }
}

void TamagochiScreen::ShowTab(bool wardrobe) {
    if (wardrobe && _skinsRow) _skinsRow->ClearFocus();
    _wardrobeOpen = wardrobe && _swag->IsUnlocked();
    if (_wardrobeTab) _wardrobeTab->GetNode().SetActive(_swag->IsUnlocked() && !_wardrobeOpen);
    for (const Ref<Node>& object : _growTabObjects)
        if (object) object->SetActive(!_wardrobeOpen);
    for (const Ref<Node>& object : _wardrobeTabObjects)
        if (object) object->SetActive(_wardrobeOpen);
}

void TamagochiScreen::OnGrowClicked() {
    _pet->TryUpgrade();
}

void TamagochiScreen::OnSkipSleepFinished(bool rewarded) {
    Log::Info("[TAMAGOCHI_SCREEN] SkipSleep RV finished | Rewarded: {}", rewarded);
}

} // namespace Vostrelin
