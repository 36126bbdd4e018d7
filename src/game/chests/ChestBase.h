#pragma once

#include "game/common/Game.h"

namespace Engine {
class Animator;
class RigidBody;
} // namespace Engine

namespace Vostrelin {

/// A chest that appears, opens, hands out what it holds and goes. Its animator has the triggers "Show", "Open" and
/// "Hide", and the states "Hidden" and "Idle".
class ChestBase : public Component {
public:
    void PlayShowAnimation();
    /// Appears, and hands out its contents half a second later, on its own; it ends with the chest.
    void PlayShow();
    void PlayIdleAnimation();
    void PlayHide();
    /// Opens, hands out the contents and hides.
    virtual Task<> PlayOpenAsync(CancellationToken ct);

    void Describe(Fields& f) override;

    /// A chest's directions are those of a level seen from its own end, looking down -z: "behind" is -z, and its
    /// throws come back along +z. This turns them to the camera, so that behind is away from the eye and what
    /// is thrown stays in view, whichever way the camera looks.
    static Quaternion ViewTurn();

protected:
    /// Hands out the contents.
    virtual Task<> Show(CancellationToken ct) = 0;
    virtual void ResetExtraItems() {}
    /// Throws a body it holds out of the chest, backwards, with a random sideways part and a random spin.
    void LaunchItem(RigidBody& item) const;
    /// Puts a thrown body back inside the chest: held still, under its parent, in its pose, and out of sight.
    static void ResetItem(RigidBody& item, const Ref<Node>& originalParent, Vector3 localPos, Quaternion localRot);

    Ref<Animator> _animator;
    float _itemDelay = 0.05f; ///< seconds between the bodies of one throw

private:
    Task<> PlayShowInternalAsync();

    float _launchForce = 7;
    float _spread = 2;
    float _rotationForce = 10;
    float _openAnimationDuration = 2;
};

} // namespace Vostrelin
