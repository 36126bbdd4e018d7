#pragma once

#include "engine/scene/Template.h"
#include "game/common/Game.h"

namespace Engine {
struct AnimationClip;
}

namespace Vostrelin {

/// The staging of the scripted first flight. Places are in world space, times in game seconds.
struct FirstFlightConfig {
    Template wings;
    /// Which of their looks; the pig's own level would show none.
    int wingVariant = 1;
    std::vector<Vector3> waypoints{{0, 28, 120},   {2, 30, 300},     {4, -40, 520},    {6, -62, 850},
                                   {8, -64, 1150}, {10, -170, 1340}, {11, -220, 1520}, {11.7f, -225, 1650}};
    float speed = 110;
    float pullScale = 1.8f;
    float cameraPullScale = 1.5f;
    float cameraPullRise = 0.3f;
    /// The pig leaves the slingshot as fast as one with every card at this level.
    int launchCards = 30;
    /// How far the stick takes the pig from the rail, to the side and upward.
    Vector2 maxOffset{24, 14};
    float steerSmoothTime = 0.45f;
    float returnSmoothTime = 1.2f;
    float bankDeg = 30;

    /// The giant stands on the ground below this; zero leaves it where it is.
    Vector3 bossPosition{8, 0, 820};
    float bossTriggerDistance = 440;
    float slowMotion = 0.6f;
    float bossShotSeconds = 1; ///< real time
    Vector3 bossCamOffset{-170, 161, 140};
    float bossLookHeight = 61;
    float carrotFlightSeconds = 1.35f;

    float fallSeconds = 1.6f;
    float troughZ = 760;
    Asset<AnimationClip> troughClip;
    Vector3 troughLiePosition{0.003f, 0.22f, -0.01f};
    float troughLiePitch = -8;
    Vector3 troughCamOffset{14, 0, 5};
    float troughShake = 0.7f;
    std::string ouchText = "OUCHHH!";
    float ouchScale = 0.85f;
    float ouchSeconds = 1.5f;
    std::string wingsBackText = "Need to get my wings back!";
    float wingsBackDim = 0.85f;

    void Describe(Fields& f);
};

} // namespace Vostrelin
