/*
 * Ties each tuning value to its name in the pig's template. The quoted names are part of the
 * stored data, so renaming one here means changing the templates as well, while the C++ members
 * can be renamed freely.
 */
#include "game/flight/pig/PigRecords.h"

#include "engine/json/Fields.h"

namespace Vostrelin {

void PigTuning::Describe(Engine::Fields& f) {
    f("_aoaClampDeg", aoaClampDeg);
    f("_stallWarnAoaStart01", stallWarnAoaStart01);
    f("_stallWarnSpeedMult", stallWarnSpeedMult);
    f("_maxPitchUpDeg", maxPitchUpDeg);
    f("_maxPitchDownDeg", maxPitchDownDeg);
    f("_stallTutorialMaxPitchDownDeg", stallTutorialMaxPitchDownDeg);
    f("_stallTutorialStabilizeMaxAoaDeg", stallTutorialStabilizeMaxAoaDeg);
    f("_visualRollSpeed", visualRollSpeed);
    f("_obstacleCrashInertia", obstacleCrashInertia);
    f("_cheatSpeedTarget", cheatSpeedTarget);
    f("_cheatSpeed", cheatSpeed);
    f("_debugAoa", debugAoa);
}

} // namespace Vostrelin
