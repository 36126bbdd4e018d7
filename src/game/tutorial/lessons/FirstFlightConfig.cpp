/*
 * Hands the settings of the scripted first flight to a Fields visitor, each under a text key,
 * while their defaults stand in the struct itself.
 */
#include "game/tutorial/lessons/FirstFlightConfig.h"

#include "engine/animation/AnimationClip.h"

namespace Vostrelin {

// The calls follow the order of the struct, which makes a forgotten one easy to spot: a new member
// stays unknown to the visitor until it is added here. Renaming a member does not rename its key.
void FirstFlightConfig::Describe(Fields& f) {
    f("wings", wings);
    f("wingVariant", wingVariant);
    // The whole path goes under one key, as a list.
    f("waypoints", waypoints);
    f("speed", speed);
    f("pullScale", pullScale);
    f("cameraPullScale", cameraPullScale);
    f("cameraPullRise", cameraPullRise);
    f("launchCards", launchCards);
    f("maxOffset", maxOffset);
    f("steerSmoothTime", steerSmoothTime);
    f("returnSmoothTime", returnSmoothTime);
    f("bankDeg", bankDeg);
    f("bossPosition", bossPosition);
    f("bossTriggerDistance", bossTriggerDistance);
    f("slowMotion", slowMotion);
    f("bossShotSeconds", bossShotSeconds);
    f("bossCamOffset", bossCamOffset);
    f("bossLookHeight", bossLookHeight);
    f("carrotFlightSeconds", carrotFlightSeconds);
    f("fallSeconds", fallSeconds);
    f("troughZ", troughZ);
    f("troughClip", troughClip);
    f("troughLiePosition", troughLiePosition);
    f("troughLiePitch", troughLiePitch);
    f("troughCamOffset", troughCamOffset);
    f("troughShake", troughShake);
    f("ouchText", ouchText);
    f("ouchScale", ouchScale);
    f("ouchSeconds", ouchSeconds);
    f("wingsBackText", wingsBackText);
    f("wingsBackDim", wingsBackDim);
}

} // namespace Vostrelin
