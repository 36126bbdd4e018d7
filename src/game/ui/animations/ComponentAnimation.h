#pragma once

#include "engine/ui/UiRect.h"
#include "game/ui/animations/IAnimation.h"

namespace Vostrelin {

/// An animation of one component of its target, or of the target itself when `T` is `Node`.
template <class T>
class ComponentAnimation : public IAnimation {
public:
    void Initialize(Node& target) override {
        _reference = Find(target);
        if (_reference) return ApplyInitialValue();
        Log::Warning("[{}] Initialize: Component of type {} not found", TypeName(typeid(*this)), TypeName<T>());
    }

    void Describe(Fields& f) override { f("_duration", _duration); }

protected:
    virtual T* Find(Node& target) const {
        if constexpr (std::same_as<T, Node>)
            return &target;
        else if constexpr (std::same_as<T, UiRect>) // A layout need not write out a rectangle that fills its parent.
            return target.GetInParent<UiRect>() ? &UiRect::Of(target) : nullptr;
        else
            return target.Get<T>();
    }
    virtual void ApplyInitialValue() {}

    float _duration = 0;
    Ref<T> _reference;
};

} // namespace Vostrelin
