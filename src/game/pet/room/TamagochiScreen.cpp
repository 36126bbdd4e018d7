#include "game/pet/room/TamagochiScreen.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/chests/room/BuffChestScreen.h"
#include "game/pet/FoodController.h"
#include "game/pet/TamagochiController.h"

namespace Vostrelin {

REGISTER_COMPONENT(TamagochiScreen);

void TamagochiScreen::Describe(Fields& f) {
    ScreenView::Describe(f);
    f("_backButton", _backButton);
    f("_feedButton", _feedButton);
    f("_feedPriceText", _feedPriceText);
    f("_foodText", _foodText);
    f("_levelText", _levelText);
    f("_progressFill", _progressFill);
    f("_progressText", _progressText);
    f("_sleepGroup", _sleepGroup);
    f("_sleepTimerText", _sleepTimerText);
    f.Optional("_feedHint", _feedHint);
}

void TamagochiScreen::Construct() {
    _backButton->clicked.Subscribe(this, [this] { GoToLobby.Raise(); });
    _feedButton->clicked.Subscribe(this, [this] {
        ShowFeedHint(false);
        FeedPressed.Raise();
    });
    ShowFeedHint(false);
    Refresh();
}

void TamagochiScreen::ShowFeedHint(bool shown) {
    if (_feedHint) _feedHint->SetActive(shown);
}

void TamagochiScreen::Update() {
    if (_pet) Refresh();
}

void TamagochiScreen::Refresh() {
    const TamagochiController& pet = *_pet;
    _levelText->SetText(fmt::format("LEVEL {}", pet.CurrentLevel() + 1));
    _progressFill->SetFillAmount(pet.GetCurrentProgress());
    const bool growing = pet.IsGrowing();
    _sleepGroup->SetActive(growing);
    _feedButton->GetNode().SetActive(!growing);
    if (growing)
        _sleepTimerText->SetText("Growing in its sleep\n" + BuffChestScreen::FormatTime(pet.GetGrowTimeRemaining()));
    const uint64_t needed = pet.GetFoodNeededToLevelUp();
    _progressText->SetText(pet.IsMaxLevel() ? "FULLY GROWN"
                           : growing        ? "SLEEPING"
                           : needed > 0     ? fmt::format("EAT {} MORE TO GROW", needed)
                                            : "READY TO GROW");
    _foodText->SetText(fmt::format("<sprite=0> {}", _food->TotalScore()));
    _feedPriceText->SetText(fmt::format("<sprite=0> {}", pet.GetEatCost()));
    _feedButton->SetInteractable(_food->TotalScore() >= pet.GetEatCost());
}

} // namespace Vostrelin
