#pragma once

#include "engine/core/DateTime.h"
#include "game/ui/fragments/Fragment.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Vostrelin {

class FreeResourcesService;
class RvButton;
class TimeService;

/// The pet's free food: a free claim, else one for a video, and the time until it refills while neither is left.
class TamagochiFreeResourceFragment final : public Fragment {
public:
    /// "1:05:09" from an hour on, "59:59" below it.
    static std::string FormatTimer(TimeSpan left);

    void Describe(Fields& f) override;

    Event<> Purchased;

private:
    void Construct() override;
    void Start() override;
    void OnDestroy() override;
    void ReadAmount();
    void Refresh();
    void UpdateTimer();
    Task<bool> ClaimAsync();

    Ref<Node> _activeVisuals;
    Ref<Node> _inactiveVisuals;
    Ref<Button> _freeButton;
    Ref<RvButton> _rvButton;
    Ref<Text> _timerLabel;
    Ref<Text> _amountText;
    std::vector<Ref<Text>> _amountLabels;
    std::string _amountLabelFormat = "+{0}<sprite name=\"burger\">FREE";

    Injected<FreeResourcesService> _freeResources{*this};
    Injected<TimeService> _time{*this};
    bool _subscribed = false;
};

} // namespace Vostrelin
