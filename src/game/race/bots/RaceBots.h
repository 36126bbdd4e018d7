#pragma once

#include "game/common/Game.h"
#include "game/race/protocol/MultiplayerMessages.h"
#include "game/race/protocol/RaceRoomData.h"

#include <functional>
#include <map>
#include <memory>

namespace Vostrelin {

class IRaceBotPilot;
class IRaceBotPilotFactory;
class LevelActors;
class LevelController;
class PigController;
class SkinsService;
class SwagBoxService;
class SwagBoxesConfig;
class UpgradeController;
enum class UpgradeEffectType;
struct PigFlightRuntimeConfig;
struct RaceBotContext;

/// The AI racers that the room's host flies in place of missing people. Each is a real pig on its own slingshot,
/// steered by a pilot in place of a joystick; the match decides when they fly, and hears how their flights end.
class RaceBots final : public IDisposable {
public:
    static constexpr float ResumedFlightAgeSeconds = 1;
    static constexpr float FirstShotExtraDelayMin = 0.5f;
    static constexpr float FirstShotExtraDelayMax = 1.5f;

    using PartCheck = std::function<bool(UpgradeEffectType)>;

    RaceBots(Container& services, LevelController& level, LevelActors& actors, SkinsService& skins,
             SwagBoxService& swag, const SwagBoxesConfig& catalog, UpgradeController& upgrades,
             IRaceBotPilotFactory& pilots);
    ~RaceBots() override;

    /// A flying bot ended its flight on the ground, on an obstacle, by a hazard or out of bounds; with its metres.
    Event<const std::string&, float> OnCrashed;
    Event<const std::string&> OnFinished;
    /// It left its slingshot, or was put back into the air.
    Event<const std::string&> OnLaunched;
    /// The seat offset of a racer on the start grid; none means zero.
    std::function<Vector3(const std::string&)> LaunchOffset;

    bool Has(const std::string& id) const;
    bool IsFlying(const std::string& id) const;
    /// Seats a bot on its slingshot. True also when it sits there already; false, with a warning, when the level
    /// lacks what a bot needs. By default the bot flies the player's cards and parts.
    bool Spawn(const std::string& id, int botIndex, int seed, int cityIndex,
               std::shared_ptr<const PigFlightRuntimeConfig> cards = {}, PartCheck hasPart = {});
    /// Re-arms a seated bot with a new seat, keeping its body and outfit.
    bool Reconfigure(const std::string& id, int botIndex, int seed,
                     std::shared_ptr<const PigFlightRuntimeConfig> cards = {}, PartCheck hasPart = {});
    /// The outfit of a bot of this seed, the same on every client.
    PigLook BotLook(int seed) const;
    /// A dressed pig that does not fly, as the model of a ghost; the caller destroys it.
    Ref<PigController> CreateMannequin(const PigLook& look);

    /// Aims, waits the planned delay and shoots; attempt 1 is the first shot of the round.
    void Launch(const std::string& id, int attempt);
    /// Puts a seated bot into the air in that state, as a new host takes over a flying bot.
    bool Resume(const std::string& id, Vector3 position, Quaternion rotation, Vector3 velocity, int attempt);
    /// The pose to stream, with `Time` left to the caller, and the pig body's own pose.
    bool TryGetPose(const std::string& id, GhostPose& pose, Vector3& bodyPosition, Quaternion& bodyRotation) const;
    /// Stops the bot where it is, and gives the metres it has flown.
    float Freeze(const std::string& id);
    /// No more launches for that bot.
    void Stop(const std::string& id);
    /// Applies `RaceDevState::ShowBotBodies` when it changed.
    void RefreshVisibility();
    void DespawnAll();
    void Dispose() override { DespawnAll(); }

    /// For testers.
    std::string Status() const;
    bool CrashOne();
    bool FinishOne();

private:
    struct Bot;

    float TargetDistance() const;
    float DistanceMultiplier() const;
    float MetresOf(const Bot& bot) const;
    RaceBotContext Context(const Bot& bot) const;
    Vector3 OffsetOf(const std::string& id) const;
    std::shared_ptr<const PigFlightRuntimeConfig> CardsOr(std::shared_ptr<const PigFlightRuntimeConfig> cards) const;
    void Configure(Bot& bot, const PigFlightRuntimeConfig& cards, const PartCheck& hasPart);
    void Dress(PigController& pig, const PigLook& look);
    /// The realm of the player's pig, and of the bot of index 0, whose followers take the next ones (see
    /// `Collider::Realm`).
    static constexpr int PlayerRealm = 1, FirstBotRealm = 2;

    void Isolate(PigController& pig, int botIndex) const;
    void Subscribe(Bot& bot);
    Bot* Find(const std::string& id);
    const Bot* Find(const std::string& id) const;
    Bot* FirstFlying();
    Task<> LaunchAsync(std::string id, CancellationToken token);

    Container& _services;
    LevelController& _level;
    LevelActors& _actors;
    SkinsService& _skins;
    SwagBoxService& _swag;
    const SwagBoxesConfig& _catalog;
    UpgradeController& _upgrades;
    IRaceBotPilotFactory& _pilots;
    /// In the order the bots were seated.
    std::vector<std::unique_ptr<Bot>> _bots;
    int _cityIndex = 0;
    bool _shown = false;
};

} // namespace Vostrelin
