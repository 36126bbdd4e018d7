#pragma once

#include "engine/ui/Text.h"
#include "game/ui/animations/AnimationContainer.h"
#include "game/ui/popups/PopupController.h"
#include "game/ui/popups/PopupView.h"

namespace Vostrelin {

class StarsRandomPositionInCircle;
class TextLinkHandler;
class WidgetLocator;

/// For trying out the interface kit: a player card filled through its widget locator, stars scattered with a burst,
/// and a text whose links tell their ids.
class UiKitPopupView final : public PopupView {
public:
    void Describe(Fields& f) override;

    /// Fills the card with a sample player.
    void FillCard();
    void Scatter();
    const std::string& LastLink() const { return _lastLink; }

private:
    void OnCreate() override;
    void OnLink(const std::string& id);

    Ref<WidgetLocator> _card;
    Ref<StarsRandomPositionInCircle> _stars;
    AnimationContainer _burst;
    Ref<Button> _scatterButton;
    Ref<TextLinkHandler> _links;
    Ref<Text> _linkLabel;
    std::string _lastLink;
};

class UiKitPopup final : public PopupController {
private:
    Task<> OnShow(CancellationToken ct) override;
};

} // namespace Vostrelin
