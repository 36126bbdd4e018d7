#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// How a widget comes and goes.
class VisibilityHandler : public Object {
public:
    virtual Task<> ChangeAsync(Ref<Node> widget, bool visible, CancellationToken ct) = 0;
    virtual void Describe(Fields& f) = 0;
};

/// Switches the widget's node after a delay, of which only whole seconds count.
class ActivationVisibilityHandler : public VisibilityHandler {
public:
    Task<> ChangeAsync(Ref<Node> widget, bool visible, CancellationToken ct) override;
    void Describe(Fields& f) override;

private:
    float _preShowDelay = 0;
    float _preHideDelay = 0;
};

/// Fades the widget's group.
class AlphaVisibilityHandler : public VisibilityHandler {
public:
    Task<> ChangeAsync(Ref<Node> widget, bool visible, CancellationToken ct) override;
    void Describe(Fields& f) override;

private:
    float _showingDuration = 0;
    float _hidingDuration = 0;
};

} // namespace Vostrelin
