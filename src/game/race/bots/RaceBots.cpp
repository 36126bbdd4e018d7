/*
 * Seats AI racers on the slingshot, shoots them and reports how their flights end. `Spawn` builds
 * a bot from a pig, a pilot and the input that joins them, and `Launch` starts a task that aims,
 * waits and shoots. The pig's own events come back through the handlers of `Subscribe`, which keep
 * `Flying` up to date and raise the events for the match. Bots are looked up by id, so one has to
 * be spawned before it can be launched, resumed or reconfigured. `Stop` bars further launches
 * until `Reconfigure`, and `DespawnAll` removes the bots.
 */
#include "game/race/bots/RaceBots.h"

#include "engine/core/RandomGenerator.h"
#include "engine/physics/Physics.h"
#include "game/economy/upgrades/PigFlightRuntimeConfig.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/economy/upgrades/UpgradeEffectType.h"
#include "game/flight/PigBoundsChecker.h"
#include "game/flight/PigController.h"
#include "game/flight/SlingshotController.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/levels/PlayBoundsVolume.h"
#include "game/race/bots/IRaceBotPilot.h"
#include "game/race/bots/RaceBotPilotInput.h"
#include "game/race/bots/RaceDevState.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/SwagBoxesConfig.h"
#include "game/swag/skins/SkinConfig.h"
#include "game/swag/skins/SkinReferences.h"
#include "game/swag/skins/SkinsService.h"

namespace Vostrelin {
namespace {

constexpr std::string_view Tag = "[RaceBots]";
constexpr int MaxSkinLevel = 5;

/// The parts that show on a pig; a bot wears those that the player's upgrades give.
constexpr std::array PartEffects{
    UpgradeEffectType::WingLeft,  UpgradeEffectType::WingRight, UpgradeEffectType::Tail,
    UpgradeEffectType::Propeller, UpgradeEffectType::SideWings, UpgradeEffectType::Hat,
    UpgradeEffectType::Flaps,     UpgradeEffectType::Shoe,      UpgradeEffectType::WindBreaker};

} // namespace

// One seated racer. `Input` is shared with the pig and holds `Pilot`, so a new pilot needs a new
// input. `Flying` follows the pig's events, while `Stopped` makes `Launch`, `Resume` and a waiting
// launch task give up.
struct RaceBots::Bot {
    std::string Id;
    int Index = 0;
    int Seed = 0;
    int Attempt = 0;
    Ref<PigController> Pig;
    std::shared_ptr<IRaceBotPilot> Pilot;
    std::shared_ptr<RaceBotPilotInput> Input;
    bool Flying = false;
    bool Stopped = false;
    std::optional<CancellationSource> LaunchCts;

    void CancelLaunch(bool forget) {
        if (LaunchCts) LaunchCts->Cancel();
        if (forget) LaunchCts.reset();
    }
};

// Unsigned arithmetic wraps around where a signed product could overflow, which C++ leaves
// undefined. Attempt 2 of seat seed 10 gives 2 + 310 = 312.
int RaceBotContext::AttemptSeed(int attempt, int seatSeed) {
    return static_cast<int>(static_cast<uint32_t>(attempt) + static_cast<uint32_t>(seatSeed) * 31u);
}

RaceBots::RaceBots(Container& services, LevelController& level, LevelActors& actors, SkinsService& skins,
                   SwagBoxService& swag, const SwagBoxesConfig& catalog, UpgradeController& upgrades,
                   IRaceBotPilotFactory& pilots)
    : _services(services), _level(level), _actors(actors), _skins(skins), _swag(swag), _catalog(catalog),
      _upgrades(upgrades), _pilots(pilots) {}

// Defined here because the list of `unique_ptr<Bot>` can only be destroyed where `Bot` is a
// complete type.
RaceBots::~RaceBots() = default;

// Gives null for an unknown id. The pointer outlives growth of the list, as each bot has its own
// allocation, but not `DespawnAll`, so code that waits must look the bot up again.
RaceBots::Bot* RaceBots::Find(const std::string& id) {
    const auto found = std::ranges::find(_bots, id, [](const auto& bot) { return bot->Id; });
    return found == _bots.end() ? nullptr : found->get();
}

const RaceBots::Bot* RaceBots::Find(const std::string& id) const {
    return const_cast<RaceBots*>(this)->Find(id);
}

bool RaceBots::Has(const std::string& id) const {
    return !id.empty() && Find(id);
}

bool RaceBots::IsFlying(const std::string& id) const {
    const Bot* bot = Find(id);
    return bot && bot->Flying;
}

float RaceBots::TargetDistance() const {
    const Ref<LevelHolder> level = _level.CurrentLevel();
    return level ? level->Config().TargetDistance() : 0;
}

float RaceBots::DistanceMultiplier() const {
    const Ref<LevelHolder> level = _level.CurrentLevel();
    return level ? level->Config().DistanceMultiplier() : 1;
}

// Distance counts along world z and never below zero: z 120 with a multiplier of 2 is 240, and z
// -5 is 0.
float RaceBots::MetresOf(const Bot& bot) const {
    return bot.Pig ? std::max(0.0f, bot.Pig->GetNode().Position().z * DistanceMultiplier()) : 0;
}

// The seed mixes the attempt with the seat, so it changes from one attempt to the next, yet comes
// out the same for the same seat and attempt.
RaceBotContext RaceBots::Context(const Bot& bot) const {
    return {_cityIndex, bot.Index, bot.Attempt, RaceBotContext::AttemptSeed(bot.Attempt, bot.Seed), TargetDistance()};
}

Vector3 RaceBots::OffsetOf(const std::string& id) const {
    return LaunchOffset ? LaunchOffset(id) : VectorZero;
}

std::shared_ptr<const PigFlightRuntimeConfig>
RaceBots::CardsOr(std::shared_ptr<const PigFlightRuntimeConfig> cards) const {
    return cards ? std::move(cards) : _upgrades.CurrentPigRuntime();
}

bool RaceBots::Spawn(const std::string& id, int botIndex, int seed, int cityIndex,
                     std::shared_ptr<const PigFlightRuntimeConfig> cards, PartCheck hasPart) {
    if (id.empty()) return false;
    if (Has(id)) return true;
    const Ref<LevelHolder> level = _level.CurrentLevel();
    const Ref<SlingshotController> slingshot = _level.CurrentSlingshot();
    const Template& body = _actors.RaceBotPigPrefab();
    cards = CardsOr(std::move(cards));
    // Checked before anything is created, so a refused bot leaves no half-built pig in the level.
    if (!level || !slingshot || !body || !cards) {
        const auto told = [](bool present) { return present ? "True" : "False"; };
        Log::Warning("{} Cannot fly bot #{}: level {}, slingshot {}, template {}, cards {}", Tag, botIndex,
                     told(static_cast<bool>(level)), told(static_cast<bool>(slingshot)), told(static_cast<bool>(body)),
                     told(static_cast<bool>(cards)));
        return false;
    }
    // Shared by all bots and kept for `Reconfigure` and later launches, which are given no city of
    // their own.
    _cityIndex = cityIndex;

    const SlingshotController::BotLaunchPose pose = slingshot->GetBotLaunchPose(1, 0);
    const Vector3 position = pose.position + OffsetOf(id);
    const Ref<Node> node = _services.Instantiate(body, level->GetNode());
    node->SetPositionAndRotation(position, pose.rotation);
    node->SetName(fmt::format("RaceBot {}", botIndex));
    PigController& pig = node->Require<PigController>();

    auto bot = std::make_unique<Bot>();
    bot->Id = id;
    bot->Index = botIndex;
    bot->Seed = seed;
    bot->Pig = pig;
    // The pilot has to exist before `Configure`, which builds the input around it.
    bot->Pilot = _pilots.Create({cityIndex, botIndex, 0, seed, TargetDistance()});
    Configure(*bot, *cards, hasPart);
    // Dressing spawns the wings and other parts, so the steps that work on the whole body,
    // `Isolate` and `MeasureBody`, come after it.
    Dress(pig, BotLook(seed));
    if (const Ref<PlayBoundsVolume>& volume = level->GetPlayBoundsVolume())
        pig.GetNode().GetOrAdd<PigBoundsChecker>().Init(volume->Bounds());
    Isolate(pig, botIndex);
    bot->Input->MeasureBody();
    _shown = RaceDevState::ShowBotBodies;
    pig.SetBodyVisible(_shown);
    pig.PlaceForBotLaunch(position, pose.rotation);
    Subscribe(*bot);
    _bots.push_back(std::move(bot));
    Log::Info("{} Bot #{} is on the slingshot{}", Tag, botIndex, pig.HasBothWings() ? "" : " (no full wings)");
    return true;
}

void RaceBots::Configure(Bot& bot, const PigFlightRuntimeConfig& cards, const PartCheck& hasPart) {
    PigController& pig = *bot.Pig;
    std::set<UpgradeEffectType> parts;
    for (const UpgradeEffectType effect : PartEffects)
        if (hasPart ? hasPart(effect) : _upgrades.HasEffect(effect)) parts.insert(effect);
    const Ref<PigController> player = _level.CurrentPig();
    const Ref<LevelHolder> level = _level.CurrentLevel();
    Asset<PigFlightConfig> base = player ? player->BaseConfig() : Asset<PigFlightConfig>();
    if (!base && level) base = level->Config().GetPigFlightConfig();
    auto input = std::make_shared<RaceBotPilotInput>(bot.Pig, bot.Pilot);
    // The body is the same as before, so its half span is carried over rather than measured again
    // in whatever pose the flight has left it.
    if (bot.Input) input->KeepMeasureOf(*bot.Input);
    bot.Input = input;
    pig.ConfigureAsRaceBot(std::make_shared<PigFlightRuntimeConfig>(cards), std::move(parts), std::move(base),
                           std::move(input));
    if (level) level->SetupSledSurface(pig);
}

// The order of the draws is part of the result: first the number of slots, then their shuffled
// order, then one item for each slot that has candidates. Adding, dropping or moving a draw would
// change the outfits of existing seeds.
PigLook RaceBots::BotLook(int seed) const {
    RandomGenerator random(seed);
    PigLook look;
    const int dressed = random.Range(1, static_cast<int>(EquipSlots::All.size()) + 1);
    const std::vector<EquipSlot> slots =
        random.ByRandomKey(std::vector<EquipSlot>(EquipSlots::All.begin(), EquipSlots::All.end()));
    for (int i = 0; i < dressed; ++i) {
        const EquipSlot slot = slots[static_cast<std::size_t>(i)];
        const SwagItems candidates = _catalog.ItemsWhere([&](const SwagBoxItemConfig& item) {
            const bool pig = item.Character() == SkinCharacter::Pig;
            // A skin item needs both a skin and an entry in the service, as the pick below reads
            // `item.skin` unchecked and `Dress` would replace an unknown skin with the default.
            const bool skinKnown =
                item.itemType != SwagItemType::Skin || (item.skin && _skins.FindSkin(item.skin->skinId) != nullptr);
            return pig && item.Slot() == slot && skinKnown;
        });
        if (candidates.empty()) continue;
        const SwagBoxItemConfig& item = *candidates[random.Index(candidates.size())];
        if (item.itemType == SwagItemType::Skin)
            look.SkinId = item.skin->skinId;
        else
            look.Swag.push_back(item.id);
    }
    return look;
}

void RaceBots::Dress(PigController& pig, const PigLook& look) {
    const SkinConfig* found = look.SkinId ? _skins.FindSkin(*look.SkinId) : nullptr;
    const SkinConfig& skin = found ? *found : _skins.GetDefaultSkin();
    if (skin.skinPrefab) {
        const Ref<Node> model = _services.Instantiate(skin.skinPrefab);
        if (auto* rig = model->Get<SkinReferences>()) {
            pig.ApplySkin(*rig, skin);
            rig->ApplyUpgradeLevel(std::clamp(look.SkinLevel, 0, MaxSkinLevel));
        } else {
            model->Destroy();
        }
    }
    _level.SpawnLevelWings(pig);
    if (const Ref<LevelHolder> level = _level.CurrentLevel()) {
        pig.SpawnHelmet(level->Config().HelmetPrefab());
        pig.SpawnShoes(level->Config().ShoesPrefab());
    }
    if (pig.SkinRefs()) _swag.DressLook(*pig.SkinRefs(), skin.character, look.Swag);
    pig.CheckParts(true);
}

void RaceBots::Isolate(PigController& pig, int botIndex) const {
    // Each racer flies in a world of their own over the city that all share: neither the bots nor the pieces that
    // they shed meet the player's pig or each other, nor the hazards that hunt the player's.
    if (const Ref<PigController> player = _level.CurrentPig()) Physics::SetRealm(player->GetNode(), PlayerRealm);
    // Bot 0 gets realm 2 and bot 3 gets realm 5. Two bots with the same index would share a realm
    // and could meet, and an index of -1 would fall into the player's.
    Physics::SetRealm(pig.GetNode(), FirstBotRealm + botIndex);
}

// Each handler captures the id and looks the bot up again, so an event for a bot that has left the
// list does nothing. Subscribing with `this` as the owner lets `DespawnAll` undo it.
void RaceBots::Subscribe(Bot& bot) {
    PigController& pig = *bot.Pig;
    const std::string id = bot.Id;
    pig.OnLaunch.Subscribe(this, [this, id] {
        if (Bot* b = Find(id)) {
            b->Flying = true;
            OnLaunched.Raise(id);
        }
    });
    pig.OnGround.Subscribe(this, [this, id] {
        Bot* b = Find(id);
        // Only the first ground contact of a flight counts as a crash; later ones, and those after
        // a finish, find `Flying` already false.
        if (!b || !b->Flying) return;
        b->Flying = false;
        OnCrashed.Raise(id, MetresOf(*b));
    });
    pig.OnFinishLineCrossed.Subscribe(this, [this, id] {
        Bot* b = Find(id);
        if (!b) return;
        b->Flying = false;
        b->CancelLaunch(false);
        OnFinished.Raise(id);
    });
}

bool RaceBots::Reconfigure(const std::string& id, int botIndex, int seed,
                           std::shared_ptr<const PigFlightRuntimeConfig> cards, PartCheck hasPart) {
    Bot* bot = id.empty() ? nullptr : Find(id);
    const Ref<SlingshotController> slingshot = _level.CurrentSlingshot();
    cards = CardsOr(std::move(cards));
    // A refusal comes before any change to the bot, so it keeps its old seat.
    if (!bot || !bot->Pig || !_level.CurrentLevel() || !slingshot || !cards) return false;
    // A launch still waiting under the old seat must not shoot the pig after this; `LaunchAsync`
    // notices through its token, as `Stopped` is cleared just below.
    bot->CancelLaunch(true);
    bot->Flying = bot->Stopped = false;
    bot->Index = botIndex;
    bot->Seed = seed;
    bot->Attempt = 0;
    bot->Pilot = _pilots.Create({_cityIndex, botIndex, 0, seed, TargetDistance()});
    Configure(*bot, *cards, hasPart);
    Isolate(*bot->Pig, botIndex);
    bot->Pig->CheckParts(true);
    bot->Pig->SetBodyVisible(_shown);
    const SlingshotController::BotLaunchPose pose = slingshot->GetBotLaunchPose(1, 0);
    bot->Pig->PlaceForBotLaunch(pose.position + OffsetOf(id), pose.rotation);
    return true;
}

Ref<PigController> RaceBots::CreateMannequin(const PigLook& look) {
    const Ref<LevelHolder> level = _level.CurrentLevel();
    const std::shared_ptr<const PigFlightRuntimeConfig> cards = _upgrades.CurrentPigRuntime();
    if (!level || !_actors.RaceBotPigPrefab() || !cards) return {};
    const Ref<Node> node = _services.Instantiate(_actors.RaceBotPigPrefab(), level->GetNode());
    node->SetPositionAndRotation({0, -1000, 0}, NoRotation);
    node->SetName("RaceLook");
    PigController& pig = node->Require<PigController>();
    // A temporary bot, only to reuse `Configure`; it never joins the list, so `Launch` and
    // `DespawnAll` do not see it.
    Bot mannequin{.Pig = pig};
    Configure(mannequin, *cards, {});
    // `Configure` has wired an input without a pilot; this takes it off again.
    pig.ClearInputSource();
    Dress(pig, look);
    return pig;
}

// Replaces a launch that is still waiting: its token is cancelled before the new task starts, so
// only the newest one can shoot.
void RaceBots::Launch(const std::string& id, int attempt) {
    Bot* bot = Find(id);
    if (!bot || bot->Stopped || !bot->Pig) return;
    bot->Attempt = attempt;
    bot->CancelLaunch(true);
    bot->LaunchCts.emplace();
    LaunchAsync(id, bot->LaunchCts->Token()).Forget();
}

// Takes the id by value, since the coroutine can outlive the caller's string. It aims first, so
// that the bot sits in its planned pose during the wait.
Task<> RaceBots::LaunchAsync(std::string id, CancellationToken token) {
    try {
        const Ref<SlingshotController> slingshot = _level.CurrentSlingshot();
        Bot* bot = Find(id);
        if (!slingshot || !bot || !bot->Pig) co_return;
        const RaceBotLaunch plan = bot->Pilot->PlanLaunch(Context(*bot));
        const float pull = std::clamp(plan.Pull01, SlingshotController::LaunchThreshold, 1.0f);
        const SlingshotController::BotLaunchPose pose = slingshot->GetBotLaunchPose(pull, plan.Horizontal01);
        bot->Pig->PlaceForBotLaunch(pose.position + OffsetOf(id), pose.rotation);
        bot->Flying = false;

        float wait = plan.DelaySeconds;
        if (bot->Attempt <= 1) {
            // The first shot gets 0.5 to 1.5 s more, drawn from the seat's seed so that different
            // seats tend to leave apart: a planned 1 s with a draw of 0.25 becomes 1.75 s.
            RandomGenerator seat(bot->Seed);
            wait += FirstShotExtraDelayMin +
                    static_cast<float>(seat.NextDouble()) * (FirstShotExtraDelayMax - FirstShotExtraDelayMin);
        }
        const int seed = RaceBotContext::AttemptSeed(bot->Attempt, bot->Seed);
        if (wait > 0) co_await Delay(wait, token);
        // The wait may have outlived the bot, so the old pointer must not be used. The token check
        // also catches a `Reconfigure`, after which the bot exists and is not stopped.
        bot = Find(id);
        if (token.IsCancelled() || !bot || bot->Stopped || !bot->Pig) co_return;
        // The player's pig may have new parts since the bot was seated, such as wings put back after a crash.
        Isolate(*bot->Pig, bot->Index);
        bot->Pig->LaunchBot(pose.direction, pull, seed);
    } catch (const Cancelled&) {
        // A newer launch, a finish or the end of the round took over.
    } catch (const std::exception& failure) {
        // Nobody awaits this task, so a failure is reported here.
        Log::Warning("{} Bot {} did not launch: {}", Tag, id, failure.what());
    }
}

bool RaceBots::Resume(const std::string& id, Vector3 position, Quaternion rotation, Vector3 velocity, int attempt) {
    Bot* bot = Find(id);
    if (!bot || bot->Stopped || !bot->Pig) return false;
    bot->CancelLaunch(false);
    bot->Attempt = attempt;
    // The plan itself is dropped, as position and velocity are given; the pilot still receives the
    // context of this attempt, as it does before a shot.
    bot->Pilot->PlanLaunch(Context(*bot));
    Isolate(*bot->Pig, bot->Index);
    // `Flying` is not set here; the pig's launch event does that through the handler.
    bot->Pig->ResumeBotFlight(position, rotation, velocity, ResumedFlightAgeSeconds);
    return true;
}

bool RaceBots::TryGetPose(const std::string& id, GhostPose& pose, Vector3& bodyPosition,
                          Quaternion& bodyRotation) const {
    pose = {};
    bodyPosition = VectorZero;
    bodyRotation = NoRotation;
    const Bot* bot = Find(id);
    if (!bot || !bot->Pig) return false;
    const PigController& pig = *bot->Pig;
    const Node& shown = pig.SkinRefs() ? pig.SkinRefs()->GetNode() : pig.GetNode();
    pose.Position = shown.Position();
    pose.Rotation = shown.Rotation();
    pose.Velocity = bot->Flying ? pig.VelocityVector() : VectorZero;
    pose.Flying = bot->Flying;
    bodyPosition = pig.GetNode().Position();
    bodyRotation = pig.GetNode().Rotation();
    return true;
}

float RaceBots::Freeze(const std::string& id) {
    Bot* bot = Find(id);
    if (!bot || !bot->Pig) return 0;
    const float metres = MetresOf(*bot);
    Stop(id);
    // Cleared first, so that a ground event out of the forced finish would not be raised as a
    // crash.
    bot->Flying = false;
    bot->Pig->ForceFinishForCheat();
    return metres;
}

// A flight under way goes on and can still crash or finish; only launches and `Resume` are refused
// from here on.
void RaceBots::Stop(const std::string& id) {
    if (Bot* bot = Find(id)) {
        bot->Stopped = true;
        bot->CancelLaunch(false);
    }
}

void RaceBots::RefreshVisibility() {
    if (RaceDevState::ShowBotBodies == _shown) return;
    _shown = RaceDevState::ShowBotBodies;
    for (const auto& bot : _bots)
        if (bot->Pig) bot->Pig->SetBodyVisible(_shown);
}

void RaceBots::DespawnAll() {
    if (_bots.empty()) return;
    for (const auto& bot : _bots) {
        bot->Stopped = true;
        bot->CancelLaunch(true);
        const Ref<PigController> pig = std::exchange(bot->Pig, {});
        if (!pig) continue;
        // Unsubscribed before the pig is placed and destroyed, so that neither step can raise an
        // event to the match.
        pig->OnLaunch.Unsubscribe(this);
        pig->OnGround.Unsubscribe(this);
        pig->OnFinishLineCrossed.Unsubscribe(this);
        pig->PlaceForBotLaunch(pig->GetNode().Position(), pig->GetNode().Rotation());
        pig->GetNode().Destroy();
    }
    _bots.clear();
    Log::Info("{} Bots removed", Tag);
}

// Reads like "#0 try 2 flying, #1 try 0 ready" after the heading. `Flying` wins over `Stopped`, so
// a bot stopped in mid-flight shows as flying.
std::string RaceBots::Status() const {
    if (_bots.empty()) return "Bots flown here: none";
    std::string text = "Bots flown here: ";
    for (std::size_t i = 0; i < _bots.size(); ++i) {
        const Bot& bot = *_bots[i];
        if (i > 0) text += ", ";
        text += fmt::format("#{} try {}{}", bot.Index, bot.Attempt,
                            bot.Flying    ? " flying"
                            : bot.Stopped ? " stopped"
                                          : " ready");
    }
    return text;
}

RaceBots::Bot* RaceBots::FirstFlying() {
    const auto found = std::ranges::find_if(_bots, [](const auto& bot) { return bot->Flying && bot->Pig; });
    return found == _bots.end() ? nullptr : found->get();
}

// Acts on the pig only, and leaves `Flying` and the events to the handlers of `Subscribe`;
// `FinishOne` works likewise.
bool RaceBots::CrashOne() {
    Bot* bot = FirstFlying();
    if (!bot) return false;
    bot->Pig->OnProjectileHit(false, false);
    return true;
}

bool RaceBots::FinishOne() {
    Bot* bot = FirstFlying();
    if (!bot) return false;
    bot->Pig->ReachFinishLine();
    return true;
}

} // namespace Vostrelin
