/*
 * Sends a group of AI-flown ghost copies of the pig into the level at each launch. Seating the pig
 * clears the old bots and builds an inactive template, a stripped and translucent model that is
 * kept while the level's configuration stays the same. A launch then reads the level's bounds,
 * finish, winds and giants, and clones the template once per bot with its own configuration,
 * flight model and pilot. From there the flight component supplies the motion state, while the
 * per-frame update here only drives animation and roll. Pilots point at the shared danger list, so
 * old bots must be cleared before that list is refilled.
 */
#include "game/devtools/flight/FlightBots.h"

#include "engine/animation/Animator.h"
#include "engine/core/RandomGenerator.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/effects/TrailRenderer.h"
#include "game/economy/upgrades/PigFlightRuntimeConfig.h"
#include "game/economy/upgrades/UpgradeEffectType.h"
#include "game/flight/PigController.h"
#include "game/flight/PigFlightConfig.h"
#include "game/flight/body/wings/FlapsRotation.h"
#include "game/flight/body/wings/PigWing.h"
#include "game/flight/body/wings/SpeedRotation.h"
#include "game/flight/body/wings/WingsReferences.h"
#include "game/flight/bonus/WindBoost.h"
#include "game/flight/bots/BotFlight.h"
#include "game/flight/bots/BotPilot.h"
#include "game/hazards/giant/Giant.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/levels/PlayBoundsVolume.h"
#include "game/swag/skins/SkinConfig.h"
#include "game/swag/skins/SkinReferences.h"
#include "game/swag/skins/SkinsService.h"

namespace Vostrelin {
namespace {

constexpr std::string_view FlyState = "Blend Tree";
constexpr std::string_view FlySpeed = "FlySpeed";
constexpr float TrailSeconds = 0.35f, TrailWidth = 0.5f;
constexpr float SlowFlight = 50, FastFlightFloor = 70;
// Spaces the seeds of one launch: the five bots add 0, 7919, 15838, 23757 and 31676 to the
// millisecond tick.
constexpr int SeedStride = 7919;

// One track with the effect at this level is enough; empty track slots are skipped.
bool Has(const PigFlightConfig& pig, UpgradeEffectType effect, int level) {
    return std::ranges::any_of(pig.tracks, [&](const auto& track) { return track && track->HasEffect(effect, level); });
}

void ShowAll(const auto& parts, bool shown) {
    for (const auto& part : parts)
        if (part) part->GetNode().SetActive(shown);
}

/// The wings as a pig at the bots' upgrade level wears them.
void ApplyUpgradeLevel(WingsReferences& wings, const PigFlightConfig* config) {
    // A level without a pig configuration dresses the wings as one without upgrade tracks: bare.
    static const PigFlightConfig NoTracks;
    const PigFlightConfig* pig = config ? config : &NoTracks;
    const int level = FlightBots::VisualLevel;
    // Adds the effect over all tracks as a float and cuts the fraction only at the end: 1.5 and
    // 1.25 give 2.75, so variant 2.
    const auto total = [&](UpgradeEffectType effect) {
        float sum = 0;
        for (const auto& track : pig->tracks)
            if (track) sum += track->GetTotalEffect(effect, level);
        return static_cast<int>(sum);
    };
    wings.SetWingVariant(total(UpgradeEffectType::WingVisualLevel));
    wings.SetPropellerVariant(total(UpgradeEffectType::PropellerVisualLevel));
    // Hiding a part is enough to leave it out of the bots, because Strip later destroys children
    // that are switched off.
    if (wings.PigWingLeft()) wings.PigWingLeft()->GetNode().SetActive(Has(*pig, UpgradeEffectType::WingLeft, level));
    if (wings.PigWingRight()) wings.PigWingRight()->GetNode().SetActive(Has(*pig, UpgradeEffectType::WingRight, level));
    ShowAll(wings.Tail(), Has(*pig, UpgradeEffectType::Tail, level));
    ShowAll(wings.Propellers(), Has(*pig, UpgradeEffectType::Propeller, level));
    ShowAll(wings.Flaps(), Has(*pig, UpgradeEffectType::Flaps, level));
    ShowAll(wings.WindBreakers(), Has(*pig, UpgradeEffectType::WindBreaker, level));
    for (const Ref<Node>& side : wings.SideWings())
        if (side) side->SetActive(Has(*pig, UpgradeEffectType::SideWings, level));
}

/// Leaves only the meshes and their animator: no body, collider, script, particle or trail of the pig's survives, nor
/// any part that the upgrade level hides.
void Strip(Node& node, bool root = true) {
    for (const Ref<Node>& child : node.Children()) {
        // The test is on the child's own switch. The template's root is inactive, so a test that
        // took parents into account would destroy the whole model.
        if (!child->IsActiveSelf())
            child->DestroyImmediate();
        else
            Strip(*child, false);
    }
    // A copy of the list, so that destroying components cannot disturb the loop over it.
    const auto components = node.Components();
    for (const auto& component : components)
        if (!dynamic_cast<MeshRenderer*>(component.get()) && !dynamic_cast<Animator*>(component.get()) &&
            !(root && dynamic_cast<BotFlight*>(component.get())))
            component->Destroy();
}

/// Every renderer goes alpha-blended at the bots' alpha over its own colour, with only its nearest surface showing.
/// Materials are each renderer's own values, so the five bots and later launches copy them with the template and
/// there are no shared copies to keep or free.
void Ghost(Node& root) {
    // The template is inactive while this runs, so the search has to include inactive nodes or it
    // would find no renderer.
    for (Renderer* renderer : root.GetAllInChildren<Renderer>(Search::IncludeInactive)) {
        Material& material = renderer->material;
        material.blend = BlendMode::Transparent;
        material.color.a = FlightBots::Alpha;
        material.depthWrite = true;
    }
}

} // namespace

REGISTER_COMPONENT(FlightBots);

// Without a PigController on the node nothing is subscribed, and Spawn returns early. The template
// is also built here, so the first launch need not wait for a seating event.
void FlightBots::Construct() {
    _pig = GetNode().Get<PigController>();
    if (!_pig) return;
    _pig->OnLaunch.Subscribe(this, &FlightBots::Spawn);
    _pig->OnPlacedOnSlingshot.Subscribe(this, &FlightBots::Prepare);
    Prepare();
}

// Unsubscribes first, so that no launch can spawn bots during the teardown. The template is not in
// the bot list and has to be destroyed separately.
void FlightBots::OnDestroy() {
    if (_pig) {
        _pig->OnLaunch.Unsubscribe(this);
        _pig->OnPlacedOnSlingshot.Unsubscribe(this);
    }
    Clear();
    if (_template) _template->Destroy();
}

// Without a loaded level this only clears the bots; an existing template is kept.
void FlightBots::Prepare() {
    Clear();
    if (const Ref<LevelHolder> level = _levels ? _levels->CurrentLevel() : Ref<LevelHolder>())
        Template(level->Config());
}

void FlightBots::Clear() {
    // A bot's pilot reads this component's dangers, and its flight the model kept here: stop it before both go.
    for (const Animated& bot : _animated)
        if (bot.flight) bot.flight->Stop(nullptr);
    for (const Ref<Node>& bot : _bots)
        if (bot) bot->Destroy();
    _bots.clear();
    _animated.clear();
}

// The cache compares the configuration's address, not its contents: another level rebuilds the
// template, but a change inside the same configuration does not.
Node* FlightBots::Template(const LevelConfig& level) {
    if (_template && _templateLevel == &level) return _template.Get();
    if (_template) _template->Destroy();
    _templateLevel = &level;
    _flyOverride.clear();
    _template = Node::Create("BotTemplate");
    // Clones start inactive as well, which lets Spawn finish setting up a bot before switching it
    // on.
    _template->SetActive(false);
    // A node between the root and the model. Update rolls this one alone, and Spawn finds it again
    // by its name.
    const Ref<Node> rotator = Node::Create(std::string(Rotator), _template);

    const SkinConfig& skin = _skins->GetDefaultSkin();
    if (skin.skinPrefab) {
        const Ref<Node> body = Instantiate(skin.skinPrefab, rotator);
        body->SetLocalPosition(skin.skinPosition);
        auto* rig = body->Get<SkinReferences>();
        if (rig && level.WingsPrefab()) {
            // The wings must exist before their place is known, since the mount is chosen by the
            // wing type that the instance itself carries.
            const Ref<Node> wings = Instantiate(level.WingsPrefab(), rotator);
            auto* references = wings->Get<WingsReferences>();
            const Ref<Node> mount = references ? rig->GetWingPositionByTag(references->WingType()) : Ref<Node>();
            if (mount) {
                // Moved under the mount and then reset, so the wings take exactly the mount's
                // position, rotation and scale.
                wings->SetParent(mount, Keep::LocalPose);
                wings->SetLocalPosition(VectorZero);
                wings->SetLocalRotation(NoRotation);
                wings->SetLocalScale(VectorOne);
                ApplyUpgradeLevel(*references, level.GetPigFlightConfig().Get());
                _flyOverride = references->GetAnimationOverride(PigAnimationTriggerType::Flight);
            } else {
                // Wings without a mount go at once, or they would be ghosted and cloned with the
                // rest.
                wings->DestroyImmediate();
            }
        }
    }
    // Must follow the dressing, which decides what is hidden; Ghost then handles only the
    // renderers that are left.
    Strip(*_template);
    Ghost(*_template);
    return _template.Get();
}

void FlightBots::Spawn() {
    Clear();
    const Ref<LevelHolder> level = _levels ? _levels->CurrentLevel() : Ref<LevelHolder>();
    if (!level || !_pig) return;

    std::optional<PlayBoundsConfig> bounds;
    if (const Ref<PlayBoundsVolume>& volume = level->GetPlayBoundsVolume()) bounds = volume->Bounds();
    // The smallest z of the enabled finish colliders: boxes starting at 815 and 812 give 812.
    // Without one it stays at the largest float, a line no bot reaches.
    float finishZ = std::numeric_limits<float>::max();
    for (Collider* collider : level->GetNode().GetAllInChildren<Collider>())
        if (collider->IsEnabled() && collider->HasTag("Finish"))
            finishZ = std::min(finishZ, collider->WorldBounds().Min().z);
    std::vector<Ref<WindBoost>> winds;
    for (WindBoost* zone : level->GetNode().GetAllInChildren<WindBoost>())
        winds.emplace_back(*zone);
    // Refilled before the pilots are made, since they all get the address of this one list. A
    // giant that yields no danger is left out.
    _dangers.clear();
    for (const Ref<Giant>& giant : level->Giants())
        if (giant && giant->GetNode().IsActive())
            if (auto danger = BotDanger::FromGiant(giant.Get())) _dangers.push_back(*danger);

    Node* original = Template(level->Config());
    const auto* trailSource = _pig->GetNode().GetInChildren<TrailRenderer>(Search::IncludeInactive);
    const Node& pig = _pig->GetNode();
    for (int i = 1; i <= Count; ++i) {
        // The runtime's own millisecond tick, so that a game played again from its seed flies the same bots.
        const int seed =
            static_cast<int>(static_cast<std::int64_t>(Time::RealtimeSinceStartup() * 1000)) + SeedStride * (i - 1);
        // At 12.345 s the first bot's seed is 12345 and the second's 20264. The pull is drawn
        // before the personality; swapping the draws would change the bots that a seed gives.
        RandomGenerator random(seed);
        // Each bot gets its own copy of the pig's configuration. The model is built from it, and
        // the pilot and flight from the model, all by reference, so both objects are kept in the
        // animated list until Clear has stopped the flight.
        auto config = std::make_shared<PigFlightRuntimeConfig>();
        config->CopyFrom(_pig->Config().get());
        auto model = std::make_shared<FlightModel>(*config);
        // Varies the player's pull by up to 0.1 either way. A pull of 0.6 with a draw of 0.25
        // gives 0.55; 0.95 with 0.9 gives 1.03, cut to 1.
        const float pull =
            std::clamp(_pig->LaunchPull01() + (static_cast<float>(random.NextDouble()) - 0.5f) * 0.2f, 0.25f, 1.0f);

        const Ref<Node> bot = Clone(*original);
        // Runs before the trail and the flight are added; a later call would remove the new trail.
        Strip(*bot);
        bot->SetName(fmt::format("Bot {}", i));
        if (trailSource) {
            auto& trail = Node::Create("Trail", bot)->Add<TrailRenderer>();
            trail.material = trailSource->material;
            trail.time = TrailSeconds;
            trail.width = TrailWidth;
            trail.widthCurve = Curve::Linear(0, 1, 1, 0);
        }
        auto pilot = std::make_shared<BotPilot>(BotPersonality::Random(random), *model, seed, &_dangers, nullptr);
        BotFlight& flight = bot->Add<BotFlight>();
        flight.Launch(*model, pilot, model->Launch(pig.Position(), pig.Forward(), pull, 1), bounds, finishZ, winds);
        // Has to come before the animator search, which does not include inactive nodes.
        bot->SetActive(true);
        Animator* animator = bot->GetInChildren<Animator>();
        if (animator) {
            if (_flyOverride.empty())
                animator->Play(FlyState);
            else
                animator->SetTrigger(_flyOverride);
        }
        _bots.push_back(bot);
        _animated.push_back({flight, animator, bot->Find(Rotator), std::move(config), std::move(model)});
    }
}

// Changes only the looks; it reads the flight's state and never steers it.
void FlightBots::Update() {
    for (const Animated& bot : _animated) {
        if (!bot.flight) continue;
        const float speed = Length(bot.flight->State().velocity);
        // The blend runs from 50 to half the top speed, but at least to 70. A top speed of 200
        // gives 50 to 100, so speed 75 sets 0.5. With a top speed of 100 the range would be empty
        // without the floor.
        if (bot.animator)
            bot.animator->SetFloat(
                FlySpeed, InverseLerp(SlowFlight, std::max(0.5f * bot.config->maxFlightSpeed, FastFlightFloor), speed));
        // Stick 0.5 with a maximum roll of 40 aims at -20. A frame of 0.02 s covers a fifth of the
        // remaining turn, and a bot that no longer flies levels out the same way.
        if (bot.rotator) {
            const float roll = bot.flight->IsFlying() ? -bot.flight->Stick().x * bot.config->maxVisualRoll : 0;
            bot.rotator->SetLocalRotation(
                Slerp(bot.rotator->LocalRotation(), AngleAxis(roll, Axis::Forward), Time::DeltaTime() * RollSpeed));
        }
    }
}

} // namespace Vostrelin
