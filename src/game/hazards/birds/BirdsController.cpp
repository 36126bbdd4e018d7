#include "game/hazards/birds/BirdsController.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"

namespace Vostrelin {

void BirdConfig::Describe(Fields& f) {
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

REGISTER_COMPONENT(BirdsController);

void BirdsController::Describe(Fields& f) {
    f("_birds", _birds);
    f("_zoneCenter", _zoneCenter);
    f("_zoneSize", _zoneSize);
    f("_waitDuration", _waitDuration);
    f("_stepDelay", _stepDelay);
}

void BirdsController::StartBirds() {
    _running = true;
    if (!_instances.empty() || !_jumpInstances.empty()) return;
    for (const BirdConfig& config : _birds)
        Spawn(config);
}

void BirdsController::Spawn(const BirdConfig& config) {
    const int count = config.jumpMode ? 1 : std::max(config.count, 1);
    const auto perch = [this](const Ref<Node>& point) { return (point ? *point : GetNode()).Position(); };
    for (int i = 0; i < count; ++i) {
        const Ref<Node> node = Instantiate(config.source, GetNode());
        node->SetLocalScale(Vector3(config.scaleRange.Random()));
        auto& animator = node->Require<Animator>();
        if (config.jumpMode) {
            node->SetPosition(perch(config.pointA));
            animator.SetBool(config.isGroundedParam, true);
            _jumpInstances.push_back({&config, animator, perch(config.pointA), perch(config.pointB), std::nullopt});
            continue;
        }
        animator.Play(animator.CurrentState().name, Random::Value());
        _instances.push_back({&config, node, RandomPointInZone(), config.radiusRange.Random(),
                              config.speedRange.Random(), config.startAngle + 360.0f * float(i) / float(count)});
        Circle(_instances.back(), 0);
    }
}

Vector3 BirdsController::RandomPointInZone() const {
    return GetNode().TransformPoint(_zoneCenter +
                                    (Vector3{Random::Value(), Random::Value(), Random::Value()} - 0.5f) * _zoneSize);
}

void BirdsController::ShuffleCenters() {
    for (BirdInstance& bird : _instances)
        bird.center = RandomPointInZone();
}

void BirdsController::Update() {
    if (!_running) return;
    const float dt = Time::DeltaTime();
    for (BirdInstance& bird : _instances)
        Circle(bird, dt);
    if (_jumpInstances.size() < 2) return;
    for (JumpBirdInstance& bird : _jumpInstances)
        if (bird.progress) AdvanceJump(bird, dt);
    if ((_stepTimer -= dt) <= 0) NextChoreographyStep();
}

void BirdsController::Circle(BirdInstance& bird, float dt) {
    bird.angleDeg += bird.speed * dt;
    const Vector3 outward = AngleAxis(-bird.angleDeg, Axis::Up) * Axis::Right;
    const Vector3 heading = Cross(outward, Axis::Up) * Sign(bird.speed);
    bird.node->SetPositionAndRotation(bird.center + outward * bird.radius + Axis::Up * bird.config->heightOffset,
                                      AngleAxis(Sign(bird.speed) * bird.config->bankAngle, heading) *
                                          LookRotation(heading));
}

void BirdsController::NextChoreographyStep() {
    constexpr int Pause = -1;
    constexpr std::array SequenceBirdIndex{0, 1, Pause, 1, 0, Pause};
    const int index = SequenceBirdIndex[_sequenceStep++ % SequenceBirdIndex.size()];
    _stepTimer = _waitDuration;
    if (index == Pause) return;

    JumpBirdInstance& bird = _jumpInstances[static_cast<size_t>(index)];
    _stepTimer = bird.config->jumpDuration + _stepDelay;
    bird.progress = 0;
    SetAirborne(bird, true);
    if (const Vector3 way = WithY(bird.to - bird.from, 0); way != VectorZero)
        bird.animator->GetNode().SetRotation(LookRotation(way));
}

void BirdsController::AdvanceJump(JumpBirdInstance& bird, float dt) {
    const BirdConfig& config = *bird.config;
    Node& node = bird.animator->GetNode();
    const float progress = std::min(*bird.progress += dt / config.jumpDuration, 1.0f);
    node.SetPosition(Lerp(bird.from, bird.to, progress) +
                     Axis::Up * (4 * config.arcHeight * progress * (1 - progress)));

    const Vector3 back = WithY(bird.from - bird.to, 0);
    if (back != VectorZero && (1 - progress) * config.jumpDuration < config.landTurnTime)
        node.SetRotation(
            RotateTowards(node.Rotation(), LookRotation(back), 180 / std::max(config.landTurnTime, 0.01f) * dt));
    if (progress < 1) return;
    bird.progress.reset();
    std::swap(bird.from, bird.to);
    SetAirborne(bird, false);
}

void BirdsController::SetAirborne(JumpBirdInstance& bird, bool airborne) {
    const BirdConfig& config = *bird.config;
    if (const std::string& trigger = airborne ? config.jumpTriggerParam : config.landTriggerParam; !trigger.empty())
        bird.animator->SetTrigger(trigger);
    if (!config.isGroundedParam.empty()) bird.animator->SetBool(config.isGroundedParam, !airborne);
}

} // namespace Vostrelin
