#pragma once

#include "game/ui/fragments/Fragment.h"

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

class CityVisitLockedMessage;
class FeaturePreviewLock;
class LevelController;
class OfflineLock;
class TimeService;
class WeeklyLeaguesFlowService;
class WeeklyLeaguesService;

/// The lobby's weekly-league widget: the player's rank or the recruiting countdown, the rank's change, and the metres
/// still needed to go up.
class WeeklyLeaguesFragment final : public Fragment {
public:
    void Describe(Fields& f) override;
    void Refresh();

private:
    void Construct() override;
    void Start() override;
    void HandleClick();
    bool IsLocked() const;
    bool IsPreview() const;
    bool IsOffline() const;

    Ref<Button> _button;
    Ref<Text> _placeText;
    /// Holds the place text and its plate.
    Ref<Node> _placeRoot;
    Ref<Node> _placeUp;
    Ref<Node> _placeDown;
    Ref<Text> _weeklyLabel;
    Ref<FeaturePreviewLock> _previewLock;
    Ref<Image> _leagueIcon;
    std::optional<std::string> _weeklyText;
    Ref<OfflineLock> _offlineLock;
    Injected<WeeklyLeaguesService> _leagues{*this};
    Injected<WeeklyLeaguesFlowService> _flow{*this};
    Injected<TimeService> _timeService{*this};
    Injected<LevelController> _levelController{*this};
    Injected<CityVisitLockedMessage> _lockedMessage{*this};
};

} // namespace Vostrelin
