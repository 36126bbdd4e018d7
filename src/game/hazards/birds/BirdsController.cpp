/*
 * Spawns birds from templates and moves them by plain arithmetic, in two kinds. Circling birds run
 * round random centres in the zone, while hopping birds sit on a perch until a fixed choreography
 * gives them their turn. StartBirds spawns on first use and lets Update run; Update moves the
 * circling birds and any jump under way, then counts down to the next step. Instances point into
 * the list of configs, so that list must not change once birds exist.
 */
#include "game/hazards/birds/BirdsController.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"

namespace Vostrelin {

void BirdConfig::Describe(Fields& f) {
    // `template` is a C++ keyword, so the field has another name than its key.
    f("template", source);
    f("count", count);
    f("scaleRange", scaleRange);
    f("jumpMode", jumpMode);
    f("radiusRange", radiusRange);
    f("speedRange", speedRange);
    f("startAngle", startAngle);
    f("heightOffset", heightOffset);
    f("bankAngle", bankAngle);
    f.Optional("pointA", pointA);
    f.Optional("pointB", pointB);
    f("arcHeight", arcHeight);
    f("jumpDuration", jumpDuration);
    f("landTurnTime", landTurnTime);
    f("jumpTriggerParam", jumpTriggerParam);
    f("landTriggerParam", landTriggerParam);
    f("isGroundedParam", isGroundedParam);
}

REGISTER_COMPONENT(BirdVisual);

void BirdVisual::Describe(Fields& f) {
    f.Optional("_animator", _animator);
}

void BirdVisual::RandomizeAnimationOffset() {
    if (_animator) _animator->Play(_animator->CurrentState().name, Random::Value());
}

REGISTER_COMPONENT(BirdsController);

void BirdsController::Describe(Fields& f) {
    f("_birds", _birds);
    f("_zoneCenter", _zoneCenter);
    f("_zoneSize", _zoneSize);
    f("_waitDuration", _waitDuration);
    f("_stepDelay", _stepDelay);
}

void BirdsController::StartBirds() {
    // After StopBirds the same birds carry on from where they were.
    if (_instances.empty() && _jumpInstances.empty()) SpawnBirds();
    _running = true;
}

void BirdsController::SpawnBirds() {
    for (const BirdConfig& config : _birds)
        if (config.source) Spawn(config);
    // The choreography's first step comes on the first frame.
    if (!_jumpInstances.empty()) {
        // The last of six steps, so the first advance wraps round to step 0.
        _sequenceStep = 5;
        _stepTimer = 0;
    }
}

void BirdsController::Spawn(const BirdConfig& config) {
    // A hopping config gives one bird whatever its count, so a pair takes two configs.
    const int count = config.jumpMode ? 1 : std::max(config.count, 1);
    // A perch that is not set falls back to this node's own position.
    const auto perch = [this](const Ref<Node>& point) { return (point ? *point : GetNode()).Position(); };
    for (int i = 0; i < count; ++i) {
        const Ref<Node> node = Instantiate(config.source, GetNode());
        node->SetLocalScale(Vector3(config.scaleRange.Random()));
        if (config.jumpMode) {
            const Vector3 a = perch(config.pointA);
            node->SetPosition(a);
            auto* animator = node->GetInChildren<Animator>(Search::IncludeInactive);
            // It sits, until its first take-off.
            if (animator && !config.isGroundedParam.empty()) animator->SetBool(config.isGroundedParam, true);
            _jumpInstances.push_back({.config = &config,
                                      .node = node,
                                      .animator = animator ? Ref<Animator>(*animator) : Ref<Animator>(),
                                      .pointA = a,
                                      .pointB = perch(config.pointB),
                                      .fromPos = a,
                                      .toPos = a});
            continue;
        }
        if (auto* visual = node->Get<BirdVisual>()) visual->RandomizeAnimationOffset();
        const Vector3 center = RandomPointInZone();
        const float radius = config.radiusRange.Random();
        const float speed = config.speedRange.Random();
        // Birds of one config start at evenly spread angles: four with a startAngle of 0 begin at
        // 0, 90, 180 and 270 degrees.
        _instances.push_back({&config, node, center, radius, speed,
                              config.startAngle + float(i) * (count >= 2 ? 360.0f / float(count) : 0)});
        // A zero step puts the bird on its circle before the first Update.
        Circle(_instances.back(), 0);
    }
}

Vector3 BirdsController::RandomPointInZone() const {
    const float x = Random::Range(-_zoneSize.x / 2, _zoneSize.x / 2);
    const float y = Random::Range(-_zoneSize.y / 2, _zoneSize.y / 2);
    const float z = Random::Range(-_zoneSize.z / 2, _zoneSize.z / 2);
    return GetNode().TransformPoint(_zoneCenter + Vector3(x, y, z));
}

// The birds change to their new circles at the next running Update, in one leap.
void BirdsController::ShuffleCenters() {
    for (BirdInstance& bird : _instances)
        bird.center = RandomPointInZone();
}

void BirdsController::Update() {
    if (!_running) return;
    const float dt = Time::DeltaTime();
    for (BirdInstance& bird : _instances)
        if (bird.node) Circle(bird, dt);
    // A lone hopper stays on its perch.
    if (_jumpInstances.size() < 2) return;
    // Jumps advance before a new one can start, so a fresh jump first moves on the next frame.
    for (JumpBirdInstance& bird : _jumpInstances)
        if (bird.node && bird.jumpProgress >= 0) AdvanceJump(bird, dt);
    if ((_stepTimer -= dt) <= 0) NextChoreographyStep();
}

void BirdsController::Circle(BirdInstance& bird, float dt) {
    bird.angleDeg += bird.speed * dt;
    const float angle = bird.angleDeg * DegToRad;
    bird.node->SetPosition({bird.center.x + bird.radius * std::cos(angle), bird.center.y + bird.config->heightOffset,
                            bird.center.z + bird.radius * std::sin(angle)});
    const float s = bird.speed >= 0 ? 1.0f : -1.0f;
    // The tangent of the circle: at angle 0 the bird is on the +X side and heads for +Z, or for -Z
    // when its speed is negative.
    const Vector3 dir{-std::sin(angle) * s, 0, std::cos(angle) * s};
    if (Dot(dir, dir) < 1e-10f) return;
    bird.node->SetRotation(AngleAxis(s * bird.config->bankAngle, dir) * LookRotation(dir, Axis::Up));
}

void BirdsController::NextChoreographyStep() {
    constexpr int Pause = -1;
    // Bird 0 and then 1 hop across, and after a pause 1 and then 0 hop back. A third hopping bird
    // would get no turn.
    constexpr std::array SequenceBirdIndex{0, 1, Pause, 1, 0, Pause};
    _sequenceStep = (_sequenceStep + 1) % static_cast<int>(SequenceBirdIndex.size());
    const int index = SequenceBirdIndex[static_cast<size_t>(_sequenceStep)];
    if (index < 0) {
        _stepTimer = _waitDuration;
        return;
    }
    // The timer stays run out here, so the next frame goes on to the next step.
    if (static_cast<size_t>(index) >= _jumpInstances.size() || !_jumpInstances[static_cast<size_t>(index)].node) return;
    JumpBirdInstance& bird = _jumpInstances[static_cast<size_t>(index)];
    StartJump(bird);
    // The wait covers the whole jump, so that one bird is down before the next takes off; with the
    // defaults it is 0.8 seconds.
    _stepTimer = bird.config->jumpDuration + _stepDelay;
}

void BirdsController::StartJump(JumpBirdInstance& bird) {
    bird.fromPos = bird.atPointA ? bird.pointA : bird.pointB;
    bird.toPos = bird.atPointA ? bird.pointB : bird.pointA;
    bird.jumpProgress = 0;
    // Flipped at take-off, so in the air it already tells of the perch ahead.
    bird.atPointA = !bird.atPointA;
    // With one perch straight above the other there is no heading, and the bird keeps its
    // rotation.
    if (const Vector3 way = WithY(bird.toPos - bird.fromPos, 0); way != VectorZero)
        bird.node->SetRotation(LookRotation(way));
    SetAirborne(bird, true);
}

void BirdsController::AdvanceJump(JumpBirdInstance& bird, float dt) {
    const BirdConfig& config = *bird.config;
    Node& node = *bird.node;
    const float p = bird.jumpProgress + dt / config.jumpDuration;
    if (p >= 1) {
        bird.jumpProgress = -1;
        node.SetPosition(bird.toPos);
        SetAirborne(bird, false);
        return;
    }
    bird.jumpProgress = p;
    // 4p(1 - p) is 0 at both ends and 1 halfway, so an arcHeight of 3 lifts the bird by 3 at p =
    // 0.5 and by 2.25 at p = 0.25.
    node.SetPosition(Lerp(bird.fromPos, bird.toPos, Clamp01(p)) + Axis::Up * (4 * config.arcHeight * p * (1 - p)));
    // It turns round as it comes down, to land facing back where it came from.
    const Vector3 back = WithY(bird.fromPos - bird.toPos, 0);
    // Half a turn is spread over landTurnTime: at 0.5 seconds it goes at 360 degrees a second.
    // When the jump is shorter than landTurnTime, the bird lands with the turn unfinished.
    if (back != VectorZero && (1 - p) * config.jumpDuration < config.landTurnTime)
        node.SetRotation(
            RotateTowards(node.Rotation(), LookRotation(back), 180 / std::max(config.landTurnTime, 0.01f) * dt));
}

void BirdsController::SetAirborne(JumpBirdInstance& bird, bool airborne) {
    if (!bird.animator) return;
    const BirdConfig& config = *bird.config;
    // An empty name leaves that signal out.
    if (const std::string& trigger = airborne ? config.jumpTriggerParam : config.landTriggerParam; !trigger.empty())
        bird.animator->SetTrigger(trigger);
    if (!config.isGroundedParam.empty()) bird.animator->SetBool(config.isGroundedParam, !airborne);
}

} // namespace Vostrelin
