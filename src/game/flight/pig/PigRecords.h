#pragma once

#include "engine/core/Math.h"

#include <optional>

namespace Engine {
class Fields;
}

// The groups of `PigController`'s state that have no behaviour of their own.
namespace Vostrelin {

/// What the pig's template may adjust.
struct PigTuning {
    float aoaClampDeg = 85;
    float stallWarnAoaStart01 = 0.45f; ///< The share of the stall angle at which the warning begins.
    float stallWarnSpeedMult = 1.6f;   ///< The speed, in stall speeds, at which the warning begins.
    float maxPitchUpDeg = 70;
    float maxPitchDownDeg = 70;
    float stallTutorialMaxPitchDownDeg = 15;
    float stallTutorialStabilizeMaxAoaDeg = 10;
    float visualRollSpeed = 10;
    float obstacleCrashInertia = 1; ///< The share of the speed along an obstacle that the wreckage keeps.
    float cheatSpeedTarget = 30;
    bool cheatSpeed = false;
    bool debugAoa = false;

    void Describe(Engine::Fields& f);
};

/// The parts that the flight feels. A wing that was lost is no longer had.
struct PigPartFlags {
    bool hasLeftWing = false;
    bool hasRightWing = false;
    bool leftWingLost = false;
    bool rightWingLost = false;
    bool hasPropeller = false;
};

/// How a pig that was hit comes down.
enum class AfterHit {
    Stays,
    Drops,            ///< And stands where it lands.
    DropsAndGoesLimp, ///< In its flight pose, until it lands.
};

/// One flight's progress. The defaults are those of a pig that waits for its launch.
struct PigFlightStatus {
    bool idle = true;
    bool active = false; ///< Two wings, with the lift fully blended in.
    bool finished = false;
    bool crashed = false; ///< A flight has one crash at most.
    bool sledOnGround = false;
    AfterHit drop = AfterHit::Stays;
    float wedgedSeconds = 0;
    float launchTime = 0;
    float glide01 = 0;
    float stall01 = 0;
    Engine::Vector3 chaosPhases = Engine::VectorZero;
    Engine::Vector3 preStepVelocity = Engine::VectorZero; ///< Contact listeners find the body already slowed.

    bool IsDropping() const { return drop != AfterHit::Stays; }
    void LoseLift() {
        active = false;
        glide01 = stall01 = 0;
    }
};

/// Getting up after a crash. The instants are game time.
struct PigRecovery {
    std::optional<float> standUpAt;
    std::optional<float> turnAt;
    std::optional<Engine::Quaternion> turnTo;
    bool stoodUp = false;
    bool sledTopPending = false;
};

/// The assists of the stall lesson, each running until its instant of game time.
struct PigStallLesson {
    float pitchAssistEndTime = -1;
    float stabilizeEndTime = -1;
    float stabilizeMinSpeed = 0;
};

} // namespace Vostrelin
