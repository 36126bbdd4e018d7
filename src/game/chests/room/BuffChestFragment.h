#pragma once

#include "game/ui/fragments/Fragment.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Vostrelin {

class BuffService;
class CityVisitLockedMessage;
class GameEvents;
class GreyedOutLook;
class LevelController;

/// The lobby's way into the chest room: shows whether the chest is ready, or how long it will take, and the
/// boosters that run.
class BuffChestFragment final : public Fragment {
public:
    void Describe(Fields& f) override;

    bool IsLocked() const;
    void Refresh();
    void UpdateTimerText();
    void UpdateActiveBuffText();
    void RefreshActiveBuffBadge();

private:
    void Start() override;
    void Update() override;
    void OnClicked();

    Ref<Button> _button;
    Ref<Node> _readyState;
    Ref<Node> _cooldownState;
    Ref<Text> _timerText;
    Ref<Node> _activeBuffBadge;
    Ref<Text> _activeBuffText;
    Ref<GreyedOutLook> _greyedLook;
    Injected<GameEvents> _gameEvents{*this};
    Injected<BuffService> _buffService{*this};
    Injected<LevelController> _levelController{*this};
    Injected<CityVisitLockedMessage> _lockedMessage{*this};
};

} // namespace Vostrelin
