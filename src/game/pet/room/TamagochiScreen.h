#pragma once

#include "game/ui/screens/ScreenView.h"

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

class FoodController;
class TamagochiController;
class TamagochiState;

/// The pet room's controls: the pet's level and how much it must still eat to grow, the feed button with the food
/// left, the sleep's countdown, and the way back.
class TamagochiScreen final : public StateScreen<TamagochiState> {
public:
    /// Points at the feed button until the pet is fed, as after a flight that brought food.
    void ShowFeedHint(bool shown);

    void Describe(Fields& f) override;

    Event<> GoToLobby;
    Event<> FeedPressed;

private:
    void Construct() override;
    void Update() override;
    Task<> PlayEnterAsync(CancellationToken) override { return {}; }
    Task<> PlayExitAsync(CancellationToken) override { return {}; }
    void Refresh();

    Ref<Button> _backButton;
    Ref<Button> _feedButton;
    Ref<Text> _feedPriceText;
    Ref<Text> _foodText;
    Ref<Text> _levelText;
    Ref<Image> _progressFill;
    Ref<Text> _progressText;
    Ref<Node> _sleepGroup;
    Ref<Text> _sleepTimerText;
    Ref<Node> _feedHint;
    Injected<TamagochiController> _pet{*this};
    Injected<FoodController> _food{*this};
};

} // namespace Vostrelin
