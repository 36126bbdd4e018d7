#pragma once

#include "game/common/IGameState.h"

namespace Engine {
class Button;
class CanvasGroup;
} // namespace Engine

namespace Vostrelin {

/// The full-screen interface of a game state. It takes no input while its enter or exit animation plays.
class ScreenView : public Component {
public:
    Task<> ShowAsync(CancellationToken ct);
    Task<> HideAsync(CancellationToken ct);
    bool IsShown() const { return _shown; }
    bool IsHiding() const { return _hiding; }

    /// Switches taps on or off; the screen still keeps them from what lies below.
    virtual void EnableInteractions(bool enable);
    /// Switches both taps and the blocking of taps.
    void SetGateInteractive(bool interactive);
    /// Starts fading the whole screen, in real time, and returns at once; nothing without a gate.
    void DoFadeUiGroup(float targetAlpha, float duration, CancellationToken ct);

    virtual Type StateType() const = 0;
    /// A reusable screen is kept and shown again, not destroyed.
    virtual bool Reusable() const { return false; }
    /// The button that leads back a screen, which the back key clicks while it could be tapped; none on a screen
    /// that has no way back. Its press sounds "Back".
    virtual Ref<Button> BackButton() const { return nullptr; }

    void Describe(Fields& f) override;

protected:
    /// Fails without a gate. Overrides call it first.
    void OnCreate() override;
    virtual Task<> PlayEnterAsync(CancellationToken ct) = 0;
    virtual Task<> PlayExitAsync(CancellationToken ct) = 0;
    virtual void OnShown() {}

    Ref<CanvasGroup> _animationGate;

private:
    bool _shown = false;
    bool _hiding = false;
};

/// The screen of the state `TState`.
template <class TState>
class StateScreen : public ScreenView {
public:
    using State = TState;
    Type StateType() const final { return Type::Of<TState>(); }
};

} // namespace Vostrelin
