#include "game/race/bots/RaceBots.h"

#include "game/flight/PigController.h"
#include "game/race/bots/IRaceBotPilot.h"

namespace Vostrelin {

struct RaceBots::Bot {
    std::string Id;
    int Index = 0;
    int Seed = 0;
    int Attempt = 0;
    Ref<PigController> Pig;
    std::shared_ptr<IRaceBotPilot> Pilot;
    bool Flying = false;
    bool Stopped = false;
    std::optional<CancellationSource> LaunchCts;
};

int RaceBotContext::AttemptSeed(int attempt, int seatSeed) {
    return static_cast<int>(static_cast<uint32_t>(attempt) + static_cast<uint32_t>(seatSeed) * 31u);
}

RaceBots::RaceBots(LevelController& level, LevelActors& actors, SkinsService& skins, SwagBoxService& swag,
                   const SwagBoxesConfig& catalog, UpgradeController& upgrades, IRaceBotPilotFactory& pilots)
    : _level(level), _actors(actors), _skins(skins), _swag(swag), _catalog(catalog), _upgrades(upgrades),
      _pilots(pilots) {}

RaceBots::~RaceBots() = default;

bool RaceBots::Has(const std::string&) const {
    return false;
}
bool RaceBots::IsFlying(const std::string&) const {
    return false;
}
bool RaceBots::Spawn(const std::string&, int, int, int, std::shared_ptr<const PigFlightRuntimeConfig>, PartCheck) {
    return false;
}
bool RaceBots::Reconfigure(const std::string&, int, int, std::shared_ptr<const PigFlightRuntimeConfig>, PartCheck) {
    return false;
}
PigLook RaceBots::BotLook(int) const {
    return {};
}
Ref<PigController> RaceBots::CreateMannequin(const PigLook&) {
    return {};
}
void RaceBots::Launch(const std::string&, int) {}
bool RaceBots::Resume(const std::string&, Vector3, Quaternion, Vector3, int) {
    return false;
}
bool RaceBots::TryGetPose(const std::string&, GhostPose& pose, Vector3& bodyPosition, Quaternion& bodyRotation) const {
    pose = {};
    bodyPosition = VectorZero;
    bodyRotation = NoRotation;
    return false;
}
float RaceBots::Freeze(const std::string&) {
    return 0;
}
void RaceBots::Stop(const std::string&) {}
void RaceBots::RefreshVisibility() {}
void RaceBots::DespawnAll() {}
std::string RaceBots::Status() const {
    return "Bots flown here: none";
}
bool RaceBots::CrashOne() {
    return false;
}
bool RaceBots::FinishOne() {
    return false;
}

} // namespace Vostrelin
