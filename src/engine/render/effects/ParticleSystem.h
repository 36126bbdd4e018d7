#pragma once

#include "engine/core/Event.h"
#include "engine/core/RandomGenerator.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/effects/ParticleSettings.h"

namespace Engine {

class Template;
struct View;

/// Whether a call also reaches the particle systems on the active nodes below.
enum class Children { Include, Skip };

/// When a particle system moves its particles. Automatically, a looping system that the last frame drawn did not
/// show waits until a view sees it again; one that ends runs on, so that it finishes and says so seen or not.
enum class ParticleCulling { Automatic, AlwaysSimulate };

/// Emits, moves and draws particles, in the world or under a canvas. It has a random stream of its own, so that
/// changing an effect never changes how a game plays out.
class ParticleSystem final : public Renderer {
public:
    ParticleSystem();

    /// Makes an instance of an effect that plays and then destroys itself.
    static Ref<ParticleSystem> PlayOnce(const Template& effect, Vector3 position, float scale = 1,
                                        Ref<Node> parent = {});

    ParticleSettings settings;
    ParticleCulling culling = ParticleCulling::AlwaysSimulate;

    /// A particle finishes at the end of its life, which is when it reaches the attractor. The first and the last are
    /// told once for each play, the last only after emission has ended.
    Event<> OnFirstParticleFinished;
    Event<> OnLastParticleFinished;

    /// Starts over, unless it is looping already. On an inactive node it starts with the activation.
    void Play(Children children = Children::Include);
    /// Ends emission; the particles live on.
    void Stop(Children children = Children::Include);
    /// Removes the particles; emission goes on.
    void Clear(Children children = Children::Include);
    void StopAndClear(Children children = Children::Include);
    /// Adds particles now, playing or not: at the node, or around a place in the world.
    void Emit(int count, std::optional<Vector3> position = std::nullopt);
    /// Runs this system ahead.
    void Simulate(float seconds);

    /// Whether it is emitting.
    bool IsPlaying() const { return _isPlaying; }
    /// Whether anything is emitting or still to be seen.
    bool IsAlive(Children children = Children::Include) const;
    int ParticleCount() const { return static_cast<int>(_particles.size()); }

    /// Draws the particles to a node, or the centre of its rectangle. They keep to its last place if it goes away.
    void SetAttractor(Ref<Node> target);

    Bounds LocalBounds() const override;
    Bounds WorldBounds() const override;
    void Submit(DrawList& list) override;
    void Describe(Fields& f) override;

private:
    /// In the node's space when `localSpace` is set, otherwise in the world's.
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        Color color;
        float age = 0;
        float lifetime;
        float scale; ///< Of all its lengths.
        float size;
        float rotation;
        float spin;
        float tumble;
        float phase;
    };

    /// A particle as it appears now, in the world.
    struct Appearance {
        Vector3 position;
        Vector3 velocity;
        Color color;
        float size;
    };

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    template <class Visitor>
    void ForEachSystem(Children children, Visitor visit);
    void Advance(float seconds);
    /// Whether automatic culling holds it still in this frame.
    bool IsCulled() const;
    void EmitDue(float seconds);
    void Spawn(Vector3 origin, float age);
    Ray PickStart();
    void Integrate(Particle& particle, float seconds) const;
    void TrackAttractor();
    float Draw(ParticleRange range) { return _random.Range(range.min, range.max); }

    Appearance AppearanceOf(const Particle& particle) const;
    /// `faceCamera`: see `RenderSettings::billboardsFaceCamera`.
    void AppendQuad(const Particle& particle, const View& view, Vector3 origin, bool faceCamera);
    void AppendMesh(const Particle& particle, const Mesh& model, Vector3 origin);
    void ChooseMaterial();

    std::vector<Particle> _particles;
    RandomGenerator _random;
    bool _isPlaying = false;
    bool _awaitsFirst = false;
    bool _awaitsLast = false;
    float _time = 0;
    int64_t _seenFrame = -1; ///< The last frame drawn that it was submitted to.
    float _owed = 0;         ///< The fraction of a particle that the rates have earned.
    std::optional<Vector3> _lastPosition;
    Ref<Node> _attractor;
    std::optional<Vector3> _attractorPosition;

    Mesh _geometry;
    Material _drawMaterial;
};

} // namespace Engine
