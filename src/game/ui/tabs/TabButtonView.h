#pragma once

#include "engine/ui/controls/Button.h"
#include "game/ui/widgets/ElementController.h"

namespace Vostrelin {

/// The graphics of a tab button: the button and what shows while its section is at the top.
class TabButtonView : public ElementView {
public:
    Event<> Clicked;

    void SetActiveIndicator(bool active) { _activeIndicator->SetActive(active); }

    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void OnDestroy() override;

    Ref<Button> _button;
    Ref<Node> _activeIndicator;
};

} // namespace Vostrelin
