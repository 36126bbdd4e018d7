#pragma once

#include "game/common/Game.h"
#include "game/common/Range.h"

namespace Engine {
class Animator;
}

namespace Vostrelin {

/// Sits on a bird's template, so that a flock does not flap in step.
class BirdVisual final : public Component {
public:
    /// Restarts the animator's current state at a random point of it; nothing without an animator.
    void RandomizeAnimationOffset();
    void Describe(Fields& f) override;

private:
    Ref<Animator> _animator;
};

struct BirdConfig {
    Template source;
    int count = 1;
    Range<float> scaleRange{0.8f, 1.2f};
    /// One bird that hops between two perches, in place of `count` that circle.
    bool jumpMode = false;
    Range<float> radiusRange{8, 12};
    Range<float> speedRange{35, 55}; ///< Degrees a second; below zero is the other way round.
    float startAngle = 0;
    float heightOffset = 0;
    float bankAngle = 15;
    Ref<Node> pointA;
    Ref<Node> pointB;
    float arcHeight = 3;
    float jumpDuration = 0.6f;
    float landTurnTime = 0.5f;
    std::string jumpTriggerParam = "Jump";
    std::string landTriggerParam = "Land";
    std::string isGroundedParam = "IsGrounded";

    void Describe(Fields& f);
};

/// Birds that circle within a zone, and a pair that take turns to hop. They never touch the pig.
class BirdsController final : public Component {
public:
    void StartBirds();
    void StopBirds() { _running = false; }
    void ShuffleCenters();
    void Describe(Fields& f) override;

private:
    struct BirdInstance {
        const BirdConfig* config;
        Ref<Node> node;
        Vector3 center;
        float radius, speed, angleDeg;
    };
    struct JumpBirdInstance {
        const BirdConfig* config;
        Ref<Node> node;
        Ref<Animator> animator; ///< The first under the bird, if any.
        Vector3 pointA, pointB;
        bool atPointA = true;
        Vector3 fromPos, toPos;  ///< Of the jump under way, or the last one.
        float jumpProgress = -1; ///< 0..1 in the air, -1 on a perch.
    };

    void Update() override;
    void SpawnBirds();
    void Spawn(const BirdConfig& config);
    Vector3 RandomPointInZone() const;
    void NextChoreographyStep();
    static void Circle(BirdInstance& bird, float dt);
    static void StartJump(JumpBirdInstance& bird);
    static void AdvanceJump(JumpBirdInstance& bird, float dt);
    /// Fires the take-off or the landing trigger, and sets the grounded flag.
    static void SetAirborne(JumpBirdInstance& bird, bool airborne);

    std::vector<BirdConfig> _birds;
    Vector3 _zoneCenter = VectorZero;
    Vector3 _zoneSize{20, 10, 20};
    float _waitDuration = 1;
    float _stepDelay = 0.2f;

    std::vector<BirdInstance> _instances;
    std::vector<JumpBirdInstance> _jumpInstances;
    int _sequenceStep = 0;
    float _stepTimer = 0;
    bool _running = false;
};

} // namespace Vostrelin
