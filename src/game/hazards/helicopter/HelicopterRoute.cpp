/*
 * Runs a helicopter along the waypoints under a node. Activate or Start arms a HelicopterFlight;
 * Update steps that simulation, copies its pose to the HelicopterUnit and turns its fire calls
 * into missiles, which are listed until they end. ResetState drops the run and its missiles and
 * puts the helicopter back at the start. The preview methods step a flight of their own, so the
 * live run is untouched.
 */
#include "game/hazards/helicopter/HelicopterRoute.h"

#include "engine/physics/Collider.h"
#include "game/flight/PigController.h"
#include "game/hazards/helicopter/HelicopterMissile.h"
#include "game/hazards/helicopter/HelicopterUnit.h"

namespace Vostrelin {

REGISTER_COMPONENT(HelicopterRoute);

void HelicopterRoute::Describe(Fields& f) {
    f("_helicopter", _helicopter);
    f.Optional("_pointsRoot", _pointsRoot);
    f("_hideUntilTriggered", _hideUntilTriggered);
    f("_idleRotorSpeed", _idleRotorSpeed);
    f("_hoverBobAmplitude", _hoverBobAmplitude);
    f("_hoverBobFrequency", _hoverBobFrequency);
    f("_activateOnStart", _activateOnStart);
    f("_handling", _handling);
}

void HelicopterRoute::Start() {
    // Comes before Arm, since ResetState clears `_flight` and would undo the arming.
    ResetState();
    if (_activateOnStart) Arm();
}

std::vector<Ref<HelicopterWaypoint>> HelicopterRoute::CollectPoints() const {
    std::vector<Ref<HelicopterWaypoint>> points;
    // The order of the children is the order of the route; a waypoint switched off is left out.
    for (const auto& child : (_pointsRoot ? *_pointsRoot : GetNode()).ChildList())
        if (auto* point = child->Get<HelicopterWaypoint>(); point && child->IsActiveSelf()) points.emplace_back(point);
    return points;
}

void HelicopterRoute::ResetState() {
    ClearMissiles();
    _flight.reset();
    const auto points = CollectPoints();
    _helicopter->ResetMounts();
    _helicopter->SetRotorTarget(_idleRotorSpeed, true);
    Node& unit = _helicopter->GetNode();
    unit.SetActive(!_hideUntilTriggered && !points.empty());
    if (points.size() >= 2) {
        // This flight is never stepped. It is built just as Arm builds the real one, so the parked
        // pose matches the pose a run begins with. A lone waypoint cannot make a flight, hence the
        // branch below.
        const HelicopterFlight start(_handling, points);
        unit.SetPositionAndRotation(start.Position(), start.Rotation());
    } else if (!points.empty()) {
        unit.SetPositionAndRotation(points[0]->GetNode().Position(), Euler(0, points[0]->Yaw(), 0));
    }
}

void HelicopterRoute::Activate(PigController& pig) {
    // A race bot arms the route but leaves it the player's: its missiles home on the player's pig, and the player's
    // next attempt puts the helicopter back.
    if (pig.IsRaceBot())
        Pig();
    else
        HookPig(pig);
    // A finished flight stays in `_flight`, so touching the trigger again does nothing until
    // ResetState clears it.
    if (!_flight) Arm();
}

void HelicopterRoute::Arm() {
    const auto points = CollectPoints();
    if (points.size() < 2) return;
    _flight.emplace(_handling, points);
    // A route that begins with a stop spins its rotors up from idle; one that begins on the move
    // has them at full speed at once.
    _helicopter->SetRotorTarget(1, !points[0]->IsStop());
}

void HelicopterRoute::Update() {
    if (!IsActive() || Time::DeltaTime() <= 0) return;
    _flight->Step(Time::DeltaTime(), [this](const HelicopterWaypoint& from) { FireMissile(from); });
    // Asked again because the step may have ended the run, in which case the helicopter is hidden.
    // On the first frame of a run this also shows one that was hidden until triggered.
    _helicopter->GetNode().SetActive(IsActive());
    _helicopter->GetNode().SetPositionAndRotation(_flight->Position(), _flight->Rotation());

    constexpr float WobbleDegrees = 1.5f;
    constexpr float WobblePace = 0.63f;
    // The roll runs at 0.63 of the bob's pace, so the two drift apart and the sway looks less
    // regular: at a frequency of 0.7 a bob takes about 1.4 s and a roll about 2.3 s. Both fade out
    // as `hovering` falls to 0.
    const float cycle = 2 * Pi * _hoverBobFrequency * _flight->HoverTime();
    const float hovering = _flight->Hovering();
    _helicopter->SetBob(Axis::Up * (hovering * _hoverBobAmplitude * std::sin(cycle)),
                        hovering * WobbleDegrees * std::sin(cycle * WobblePace));
}

float HelicopterRoute::EstimateDuration(float max) const {
    const auto points = CollectPoints();
    if (points.size() < 2) return 0;
    constexpr float Step = 1.0f / 30;
    HelicopterFlight flight(_handling, points);
    int steps = 0;
    // The limit also ends the loop for a run that would not finish by then. Ninety steps give 3 s.
    for (; float(steps) * Step < max && flight.GetPhase() != HelicopterFlight::Phase::Done; ++steps)
        flight.Step(Step, [](const HelicopterWaypoint&) {});
    return float(steps) * Step;
}

bool HelicopterRoute::SimulatePose(float time, PreviewPose& pose) const {
    // Cleared first, so a route without a leg still hands back the default pose.
    pose = {};
    const auto points = CollectPoints();
    if (points.size() < 2) return false;
    constexpr float Step = 1.0f / 60;
    HelicopterFlight flight(_handling, points);
    // Time is rounded up to whole steps, so 0.02 s takes two; zero or less gives the starting
    // pose.
    for (int steps = 0; time > 0 && float(steps) * Step < time && flight.GetPhase() != HelicopterFlight::Phase::Done;
         ++steps)
        flight.Step(Step, [&](const HelicopterWaypoint&) { ++pose.missilesFired; });
    pose.position = flight.Position();
    pose.rotation = flight.Rotation();
    pose.state = flight.State();
    return flight.GetPhase() != HelicopterFlight::Phase::Done;
}

void HelicopterRoute::FireMissile(const HelicopterWaypoint& from) {
    // Without a target the missile's TurnCommand stays zero, and it flies straight along the
    // waypoint's forward axis.
    const Ref<Node> target = Pig() && from.HomingMissiles ? &Pig()->GetNode() : nullptr;
    const auto finished = [this](HelicopterMissile& missile) { OnMissileFinished(missile); };
    if (const Ref<HelicopterMissile> missile = _helicopter->FireMissile(from.GetNode().Forward(), finished, target))
        _missiles.push_back(missile);
}

void HelicopterRoute::OnMissileFinished(HelicopterMissile& missile) {
    std::erase_if(_missiles, [&](const Ref<HelicopterMissile>& live) { return !live || live == &missile; });
}

// OnDestroy relies on this too: the missiles' callbacks hold a bare `this`, and DespawnImmediate
// drops them, so none calls a route that is gone. It also means the list is not edited during the
// loop.
void HelicopterRoute::ClearMissiles() {
    for (const auto& missile : std::exchange(_missiles, {}))
        if (missile) missile->DespawnImmediate();
}

REGISTER_COMPONENT(HelicopterTrigger);

void HelicopterTrigger::Describe(Fields& f) {
    f("_routes", _routes);
}

// Several parts of one pig may enter in turn; the route's own check of `_flight` absorbs the
// repeats.
void HelicopterTrigger::OnTriggerEnter(Collider& other) {
    PigController* pig = PigAwareProp::PigOfPart(other);
    if (!pig) return;
    for (const auto& route : _routes)
        if (route) route->Activate(*pig);
}

} // namespace Vostrelin
