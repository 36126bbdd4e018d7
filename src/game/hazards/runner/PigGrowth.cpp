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
        _baseScale = GetNode().LocalScale();
        if (const auto& score = GetSystem<GroundRunner>().score)
            score->OnLevelReached.Subscribe(this, &PigGrowth::StartGrowthAnimation);
    }

    void StartGrowthAnimation(const ScoreCounter::LevelSettings& level) {
        if (_LvlFx) _LvlFx->SetActive(true);
        const auto grow = [&](float factor, float share) {
            return Tweens::Scale(GetNode(), _baseScale * level.pigScaleMult * factor, animationDuration * share)
                .SetEase(Ease::Linear);
        };
        const Tween fatten =
            Tweens::Value(pigMesh->BlendShapeWeight(blendShapeIndex), level.pigFatness, animationDuration / 2,
                          [this](float weight) { pigMesh->SetBlendShapeWeight(blendShapeIndex, weight); });
        Tweens::Kill(*this);
        Tweens::Sequence()
            .SetTarget(*this)
            .Append(grow(1 - anticipationAmount, 0.2f))
            .Append(grow(1 + overshootAmount, 0.5f).SetEase(Curve::EaseInOut()))
            .Join(fatten.SetEase(Curve::EaseInOut()))
            .Append(grow(1, 0.3f));
    }

    Ref<SkinnedMeshRenderer> pigMesh;
    int blendShapeIndex = 0;
    float animationDuration = 0.6f;
    float overshootAmount = 0.15f;
    float anticipationAmount = 0.05f;
    Ref<Node> _LvlFx;
    Vector3 _baseScale = VectorOne;
};

REGISTER_COMPONENT(PigGrowth);

void PigGrowth::Describe(Fields& f) {
    f("pigMesh", pigMesh);
    f("blendShapeIndex", blendShapeIndex);
    f("animationDuration", animationDuration);
    f("overshootAmount", overshootAmount);
    f("anticipationAmount", anticipationAmount);
    f.Optional("_LvlFx", _LvlFx);
}

} // namespace Vostrelin
