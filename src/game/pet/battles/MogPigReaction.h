#pragma once

#include "game/common/Game.h"

namespace Engine {
class Animator;
}

namespace Vostrelin {

class SkinReferences;

/// How a pig takes the verdict: the winner hops for joy again and again, the loser turns away, walks off and lies
/// down with its head hung.
class MogPigReaction final : public Component {
public:
    static constexpr char HappyTrigger[] = "Happy";
    static constexpr char TurnTrigger[] = "RotateRight";
    static constexpr char WalkTrigger[] = "Walk";
    static constexpr char LieTrigger[] = "Lie";
    static constexpr float HappyEvery = 2;
    static constexpr float TurnSeconds = 1;
    static constexpr float WalkSeconds = 1.4f;
    static constexpr float WalkSpeed = 1.1f;
    /// The animator's speed while the loser trudges off.
    static constexpr float SadPace = 0.7f;
    static constexpr float NeckDrop = 15;
    static constexpr float HeadDrop = 22;

    static void Win(SkinReferences& pig);
    /// `away` is a world direction; the pig turns to it about its parent's up and walks off along it.
    static void Lose(SkinReferences& pig, Vector3 away);

private:
    Task<> HopAsync(CancellationToken ct);
    Task<> LeaveAsync(Vector3 away, CancellationToken ct);
    void Fire(std::string_view trigger) const;
    void LateUpdate() override;

    Ref<Animator> _animator;
    Ref<Node> _neck;
    Ref<Node> _head;
    bool _drooping = false;
};

} // namespace Vostrelin
