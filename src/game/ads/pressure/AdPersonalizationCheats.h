#pragma once

#include <string>

namespace Vostrelin {

/// Developer overrides of the ad-pressure decision, kept in the preferences across launches. They are honoured, and
/// read back, only with developer features on; otherwise they read as neutral: off, no arm, no level.
namespace AdPersonalizationCheats {

bool Allowed();

/// Treats the personalization as enabled on this device whatever the settings say.
bool ForceOn();
void SetForceOn(bool on);
/// The arm to take in place of the player's bucket; empty for the bucket's own.
std::string ForcedArm();
void SetForcedArm(const std::string& arm);
/// The level from 0 to 4 that the decision takes whatever its arm decides; -1 for none.
int ForcedLevel();
void SetForcedLevel(int level);

} // namespace AdPersonalizationCheats

} // namespace Vostrelin
