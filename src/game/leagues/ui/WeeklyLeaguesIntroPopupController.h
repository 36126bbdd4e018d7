#pragma once

#include "game/ui/popups/PopupController.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Vostrelin {

class WeeklyLeaguesService;

/// The first look at the weekly leagues: how they work, the group's size, and a start button. True when started.
class WeeklyLeaguesIntroPopupController final : public ResultPopupController<bool> {
public:
    void Describe(Fields& f) override;

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> PlayShowAsync(CancellationToken ct);

    Ref<Text> _groupText;
    Ref<Text> _earnLabel;
    Ref<Button> _startButton;
    Ref<Node> _panel;
    Ref<Node> _title;
    Ref<Node> _rays;
    Ref<Node> _shield;
    Ref<Node> _startButtonRoot;
    std::vector<Ref<Node>> _steps;
    std::vector<Ref<Node>> _arrows;
    Injected<WeeklyLeaguesService> _leagues{*this};
};

} // namespace Vostrelin
