/*
 * Subscribes to the counter's level event and answers with one tween sequence that scales the
 * root, the optional visual model and the mesh's blend shape. Sizes are worked out from the scales
 * stored in Start, so a level's multiplier is absolute and does not compound with earlier levels.
 * When a level arrives during a running animation, the old sequence is killed and the new one goes
 * on from the size reached so far.
 */
#include "engine/animation/Tweens.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/hazards/runner/GroundRunner.h"
#include "game/hazards/runner/ScoreCounter.h"

namespace Vostrelin {

/// Makes the runner larger and fatter at each score level, with a crouch and a spring.
class PigGrowth final : public Component {
public:
    void Describe(Fields& f) override;

private:
    void Start() override {
        _baseParentScale = GetNode().LocalScale();
        _baseVisualScale = visualModel ? visualModel->LocalScale() : VectorOne;
        if (const auto& score = GetSystem<GroundRunner>().score)
            score->OnLevelReached.Subscribe(this, &PigGrowth::StartGrowthAnimation);
    }

    void StartGrowthAnimation(const ScoreCounter::LevelSettings& level) {
        if (_LvlFx) _LvlFx->SetActive(true);
        const auto grow = [&](Node& node, Vector3 base, float factor, float share) {
            return Tweens::Scale(node, base * level.pigScaleMult * factor, animationDuration * share)
                .SetEase(Ease::Linear);
        };
        // Starts from the present weight, so fatness continues from wherever an interrupted
        // animation left it. Its half of the duration equals the 0.5 share of the spring phase
        // that it is joined to; change the two together.
        const Tween fatten =
            Tweens::Value(pigMesh->BlendShapeWeight(blendShapeIndex), level.pigFatness, animationDuration / 2,
                          [this](float weight) { pigMesh->SetBlendShapeWeight(blendShapeIndex, weight); });
        Tweens::Kill(*this);
        const TweenSequence growth = Tweens::Sequence().SetTarget(*this);
        // The visual model, when there is one, grows beside the root, phase by phase.
        const auto phase = [&](float factor, float share, bool smooth) {
            const auto eased = [smooth](Tween tween) { return smooth ? tween.SetEase(Curve::EaseInOut()) : tween; };
            growth.Append(eased(grow(GetNode(), _baseParentScale, factor, share)));
            if (visualModel) growth.Join(eased(grow(*visualModel, _baseVisualScale, factor, share)));
        };
        // The three shares add up to the whole duration. For a multiplier of 1.5 and the defaults,
        // the scale factor goes to 1.425 in 0.12 s, overshoots to 1.725 in 0.3 s and settles at
        // 1.5 in 0.18 s.
        phase(1 - anticipationAmount, 0.2f, false);
        phase(1 + overshootAmount, 0.5f, true);
        growth.Join(fatten.SetEase(Curve::EaseInOut()));
        phase(1, 0.3f, false);
    }

    Ref<SkinnedMeshRenderer> pigMesh;
    Ref<Node> visualModel; ///< grows along with the root
    int blendShapeIndex = 0;
    float animationDuration = 0.6f;
    float overshootAmount = 0.15f;
    float anticipationAmount = 0.05f;
    Ref<Node> _LvlFx;
    Vector3 _baseParentScale = VectorOne;
    Vector3 _baseVisualScale = VectorOne;
};

REGISTER_COMPONENT(PigGrowth);

void PigGrowth::Describe(Fields& f) {
    f("pigMesh", pigMesh);
    f.Optional("visualModel", visualModel);
    f("blendShapeIndex", blendShapeIndex);
    f("animationDuration", animationDuration);
    f("overshootAmount", overshootAmount);
    f("anticipationAmount", anticipationAmount);
    f.Optional("_LvlFx", _LvlFx);
}

} // namespace Vostrelin
