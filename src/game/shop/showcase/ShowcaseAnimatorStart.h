#pragma once

#include "game/common/Game.h"

namespace Engine {
class Animator;
}

namespace Vostrelin {

/// Puts a model of the showcase straight into its pose as the scene starts.
class ShowcaseAnimatorStart final : public Component {
public:
    void Describe(Fields& f) override;

private:
    void Start() override;

    Ref<Animator> _animator;
    std::string _stateName = "IdleFlyWalk";
};

} // namespace Vostrelin
