#pragma once

#include "game/ui/popups/PopupView.h"

namespace Engine {
class Button;
class CanvasGroup;
class Text;
} // namespace Engine

namespace Vostrelin {

/// The leagues' first look: the group's size, the steps of a week, the prize banner and the start button, which come
/// in one after another. Every widget may be left out of the template.
class WeeklyLeaguesIntroPopupView final : public PopupView {
public:
    void Describe(Fields& f) override;

    Task<> ShowAsync(CancellationToken ct) override;
    /// The whole popup fades while its panel shrinks a little.
    Task<> HideAsync(CancellationToken ct) override;

    /// A size of 0 or less leaves the group line as the template has it.
    void Setup(int groupSize);

    Event<> StartClicked;

private:
    void OnCreate() override;

    Ref<Text> _groupText;
    Ref<Text> _earnLabel;
    Ref<Button> _startButton;
    Ref<CanvasGroup> _backdrop;
    Ref<Node> _panel;
    Ref<Node> _title;
    Ref<Node> _rays;
    Ref<Node> _shield;
    Ref<Node> _skinBanner;
    Ref<Node> _startButtonRoot;
    std::vector<Ref<Node>> _steps;
    std::vector<Ref<Node>> _arrows;
};

} // namespace Vostrelin
