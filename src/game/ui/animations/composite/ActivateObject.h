#pragma once

#include "game/ui/animations/OtherTarget.h"
#include "game/ui/animations/composite/EmptyAnimation.h"

namespace Vostrelin {

/// A step that shows a node going forward and hides it going backward, or the reverse. Cancelling does not prevent
/// it and skipping does not cause it.
class ActivateObject : public EmptyAnimation {
public:
    void Initialize(Node& target) override { _reference = target; }
    Task<> Forward(CancellationToken) override { return Activate(!_inverted); }
    Task<> Backward(CancellationToken) override { return Activate(_inverted); }

    void Describe(Fields& f) override { f("_inverted", _inverted); }

protected:
    Ref<Node> _reference;

private:
    Task<> Activate(bool active) const {
        if (_reference) _reference->SetActive(active); // The step before may have ended because the view was destroyed.
        return {};
    }

    bool _inverted = false;
};

using ActivateOtherObject = OtherTarget<ActivateObject, "_target">;

} // namespace Vostrelin
