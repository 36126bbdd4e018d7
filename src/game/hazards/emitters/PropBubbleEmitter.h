#pragma once

#include "engine/render/Material.h"
#include "engine/render/MeshAsset.h"
#include "game/common/Game.h"
#include "game/common/Range.h"

namespace Engine {
class ParticleSystem;
}

namespace Vostrelin {

class PropBubble;

/// Keeps releasing bubbles from a small disc. It builds and pools the bubbles and their splash itself.
class PropBubbleEmitter final : public Component {
public:
    const Color& BubbleColor() const { return _color; }
    const Material& BubbleMaterial() const { return _material; }
    float PopTime() const { return _popTime; }

    /// Bursts droplets off a bubble's surface.
    void Splash(Vector3 position, float diameter) const;
    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void OnDisable() override;
    void Update() override;
    void BuildSplash();
    PropBubble& CreateBubble();
    void Spawn();

    MeshAsset _mesh;
    Material _material;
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
    float _next = 0; ///< Seconds until the next spawn attempt.
    Ref<ParticleSystem> _splash;
    int _obstacleLayer = 0;
};

} // namespace Vostrelin
