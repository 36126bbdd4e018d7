/*
 * Plays one named state at start, on the assigned animator or else the one on the same node, and
 * does nothing if the animator or the name is missing.
 */
#include "game/shop/showcase/ShowcaseAnimatorStart.h"

#include "engine/animation/Animator.h"

namespace Vostrelin {

REGISTER_COMPONENT(ShowcaseAnimatorStart);

void ShowcaseAnimatorStart::Describe(Fields& f) {
    f.Optional("_animator", _animator);
    f("_stateName", _stateName);
}

void ShowcaseAnimatorStart::Start() {
    if (!_animator) _animator = GetNode().Get<Animator>();
    if (_animator && !_stateName.empty()) _animator->Play(_stateName);
}

} // namespace Vostrelin
