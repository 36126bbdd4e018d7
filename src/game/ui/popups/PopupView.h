#pragma once

#include "game/ui/animations/IAnimation.h"

namespace Engine {
class Button;
}

namespace Vostrelin {

/// The presentation of a popup: its labels, buttons and animations.
class PopupView : public Component {
public:
    /// Plays the show animation, if the template gives one.
    virtual Task<> ShowAsync(CancellationToken ct);
    /// Plays it backward.
    virtual Task<> HideAsync(CancellationToken ct);

    void RequestClose();
    /// While false, the close buttons stay as they look but do nothing.
    bool SetCloseEnabled(bool closeEnabled) { return _closeEnabled = closeEnabled; }
    void SetCloseInteractable(bool interactable);
    /// Whether a press of a close button would close the popup now: closing is enabled and one of them is shown and
    /// takes presses.
    bool CanCloseNow() const;
    Ref<Button> CloseButton() const { return _closeButton; }

    void Describe(Fields& f) override;

    Event<> CloseRequested;

protected:
    void OnCreate() override;
    virtual void InitializeAnimation();

    std::shared_ptr<IAnimation> _showAnimation;

private:
    Ref<Button> _closeButton;
    Ref<Button> _outsideCloseButton;
    bool _closeEnabled = true;
};

} // namespace Vostrelin
