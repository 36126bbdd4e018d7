#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/effects/ParticleSystem.h"
#include "game/common/Range.h"
#include "game/hazards/emitters/PropBubble.h"

namespace Vostrelin {

/// Keeps releasing bubbles from a small disc.
class PropBubbleEmitter final : public Component {
public:
    void Describe(Fields& f) override;

private:
    void OnCreate() override { _next = Random::Range(0.0f, _interval.Max()); }

    void OnDisable() override {
        for (const auto& bubble : _pool)
            bubble->GetNode().SetActive(false);
    }

    void Update() override {
        if ((_next -= Time::DeltaTime()) > 0) return;
        _next = _interval.Random();
        const auto idle =
            std::ranges::find_if(_pool, [](const auto& bubble) { return !bubble->GetNode().IsActiveSelf(); });
        if (idle != _pool.end())
            Launch(**idle);
        else if (std::ssize(_pool) < _maxAlive)
            Launch(CreateBubble());
    }

    PropBubble& CreateBubble() {
        const Ref<Node> node = InstantiateInactive(_bubble, GetNode());
        node->Require<MeshRenderer>().material.color = _color;
        auto& bubble = node->Require<PropBubble>();
        bubble.Popped.Subscribe(this, &PropBubbleEmitter::Splash);
        return *_pool.emplace_back(bubble);
    }

    void Launch(PropBubble& bubble) const {
        const Vector2 spot = Random::InsideUnitCircle() * _spawnRadius;
        PropBubble::Params params{};
        params.diameter = _size.Random();
        params.rise = _riseSpeed.Random();
        params.wobble = _wobble.Random();
        params.freq = _wobbleFreq.Random();
        params.drift = Random::InsideUnitCircle() * _drift;
        params.life = _life.Random();
        params.grow = _growTime;
        params.popTime = _popTime;
        params.phase = 2 * Pi * Random::Value();
        params.phase2 = 2 * Pi * Random::Value();
        bubble.Launch(GetNode().Position() + Vector3(spot.x, 0, spot.y), params);
    }

    void Splash(Vector3 position, float diameter) const {
        if (!_splash || _popDroplets < 1) return;
        ParticleSettings& droplets = _splash->settings;
        droplets.color = _color.WithAlpha(0.8f);
        droplets.radius = 0.45f * diameter;
        droplets.size = {0.08f * diameter, 0.16f * diameter};
        droplets.speed = {1.5f * diameter, 3 * diameter};
        _splash->Emit(_popDroplets, position);
    }

    Template _bubble;
    Ref<ParticleSystem> _splash;
    Color _color{0.6f, 0.25f, 1, 0.45f};
    Range<float> _interval{0.6f, 1.4f};
    int _maxAlive = 10;
    float _spawnRadius = 3;
    Range<float> _size{8, 18};
    Range<float> _riseSpeed{22, 40};
    Range<float> _wobble{5, 14};
    Range<float> _wobbleFreq{0.5f, 1.3f};
    float _drift = 6;
    Range<float> _life{3, 6};
    float _growTime = 0.45f;
    float _popTime = 0.12f;
    int _popDroplets = 10;

    std::vector<Ref<PropBubble>> _pool;
    float _next = 0; ///< Seconds until the next bubble is due.
};

REGISTER_COMPONENT(PropBubbleEmitter);

void PropBubbleEmitter::Describe(Fields& f) {
    f("_bubble", _bubble);
    f.Optional("_splash", _splash);
    f("_color", _color);
    f("_interval", _interval);
    f("_maxAlive", _maxAlive);
    f("_spawnRadius", _spawnRadius);
    f("_size", _size);
    f("_riseSpeed", _riseSpeed);
    f("_wobble", _wobble);
    f("_wobbleFreq", _wobbleFreq);
    f("_drift", _drift);
    f("_life", _life);
    f("_growTime", _growTime);
    f("_popTime", _popTime);
    f("_popDroplets", _popDroplets);
}

} // namespace Vostrelin
