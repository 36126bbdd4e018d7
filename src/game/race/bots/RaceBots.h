#pragma once

#include "game/common/Game.h"
#include "game/race/protocol/MultiplayerMessages.h"
#include "game/race/protocol/RaceRoomData.h"

namespace Vostrelin {

class PigController;

// TODO(race): the bot pigs that the host flies; until they are built no bot has a body, so a bot never loads and
// the host drops it from the round.
/// The bot pigs that this device flies as a race's host.
class RaceBots {
public:
    PigLook BotLook(int) const { return {}; }
    Ref<PigController> CreateMannequin(const PigLook&) { return {}; }
    void DespawnAll() {}
    float Freeze(const std::string&) { return 0; }
    bool Has(const std::string&) const { return false; }
    bool IsFlying(const std::string&) const { return false; }
    void Launch(const std::string&, int) {}
    void RefreshVisibility() {}
    bool Resume(const std::string&, Vector3, Quaternion, Vector3, int) { return false; }
    bool Spawn(const std::string&, int, int, int) { return false; }
    void Stop(const std::string&) {}
    bool TryGetPose(const std::string&, GhostPose&, Vector3&, Quaternion&) const { return false; }

    Event<const std::string&> OnLaunched;
    Event<const std::string&, float> OnCrashed;
    Event<const std::string&> OnFinished;
    std::function<Vector3(const std::string&)> LaunchOffset;
};

} // namespace Vostrelin
