#pragma once

#include "game/common/Game.h"

namespace Engine {
class Collider;
}

namespace Vostrelin {

class PigController;

/// A level object that reacts to the pig, and starts afresh whenever the pig is put on the slingshot.
class PigAwareProp : public Component {
public:
    virtual void ResetState() = 0;
    /// The pig that a solid collider belongs to, by its own parents or else its body's; null when none.
    static PigController* PigOfPart(const Collider& collider);

protected:
    /// The pig that a solid collider is part of, or null.
    static PigController* PigOf(const Collider& collider);
    /// The pig hooked last or else the level's; null while there is neither.
    PigController* Pig();
    void HookPig(PigController& pig);
    /// Hooks the player's pig, if the collider is part of it.
    bool TryHookPlayer(const Collider& collider);

private:
    virtual void OnPigChanged(PigController* /*previous*/, PigController& /*pig*/) {}
    void Start() override { ResetState(); }

    Ref<PigController> _pig;
};

} // namespace Vostrelin
