#pragma once

#include "engine/animation/Tween.h"
#include "game/ui/fragments/Fragment.h"

namespace Engine {
class Button;
class Text;
class UiRect;
} // namespace Engine

namespace Vostrelin {

class CityVisitLockedMessage;
class DailyTasksService;
class GreyedOutLook;
class LevelController;
class PopupService;

/// The lobby's daily tasks button: tasks done of all, a ready mark once everything is claimed, and an exclamation mark
/// that wiggles and jumps while something waits to be claimed. Grey and locked on a revisited city.
class DailyTasksFragment final : public Fragment {
public:
    void Describe(Fields& f) override;
    void Refresh();
    bool IsLocked() const;

private:
    void Start() override;
    void OnDestroy() override;
    void OnOpenClicked();
    void StartAttention();
    void StopAttention();
    void AppendJumps(TweenSequence& sequence, float startAt);
    Ref<UiRect> ExclamationRect();

    Ref<Button> _openButton;
    Ref<Text> _counterLabel;
    Ref<Node> _readyMark;
    Ref<Node> _exclamationMark;
    Ref<GreyedOutLook> _greyedLook;
    Ref<Node> _attentionTarget;
    float _attentionAngle = 12;
    float _attentionDuration = 0.18f;
    float _attentionPause = 1.6f;
    float _jumpHeight = 14;
    float _jumpDuration = 0.22f;
    int _jumpCount = 2;

    Tween _attentionTween;
    float _exclamationBaseY = 0;
    bool _exclamationBaseCaptured = false;

    Injected<PopupService> _popupService{*this};
    Injected<DailyTasksService> _dailyTasks{*this};
    Injected<LevelController> _levelController{*this};
    Injected<CityVisitLockedMessage> _lockedMessage{*this};
};

} // namespace Vostrelin
