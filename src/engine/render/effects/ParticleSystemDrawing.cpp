/*
 * Turns the particles into one mesh each time the system is submitted. AppearanceOf works out a
 * particle's place, colour and size in the world, and both the bounds and the drawing go through
 * it, so that they agree. Submit empties the shared _geometry, appends a quad or a copy of the
 * model for each particle, picks the material and adds one draw. Vertices are stored relative to
 * the node's position, which the draw's matrix adds back.
 */
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/effects/ParticleLooks.h"
#include "engine/render/effects/ParticleSystem.h"

namespace Engine {

ParticleSystem::Appearance ParticleSystem::AppearanceOf(const Particle& particle) const {
    const float life = particle.age / particle.lifetime;
    Appearance look{particle.position, particle.velocity, particle.color * settings.colorOverLife.Evaluate(life),
                    particle.size * particle.scale * std::max(settings.sizeOverLife.Evaluate(life), 0.0f)};
    // Local space is left before the attractor acts, because the attractor's position is in the
    // world. Size follows the node's scale along x alone.
    if (settings.localSpace) {
        look.position = GetNode().TransformPoint(look.position);
        look.velocity = GetNode().TransformVector(look.velocity);
        look.size *= Length(GetNode().TransformVector(Axis::Right));
    }
    if (_attractorPosition)
        look.position = LerpUnclamped(look.position, *_attractorPosition, settings.attraction.Evaluate(life));
    return look;
}

Bounds ParticleSystem::LocalBounds() const {
    return WorldBounds().Transformed(GetNode().WorldToLocal());
}

Bounds ParticleSystem::WorldBounds() const {
    // A quad of size 1 and aspect 2 has a half diagonal of about 1.12, so a reach of 2 holds it
    // however it is turned.
    const float reach =
        settings.mesh.mesh ? Length(settings.mesh.mesh->bounds.extents) : std::max(settings.aspect, 1.0f);
    std::optional<Bounds> bounds;
    for (const Particle& particle : _particles) {
        const Appearance look = AppearanceOf(particle);
        const Bounds own{look.position, Vector3(look.size * reach + Length(look.velocity) * settings.stretch)};
        if (!bounds) bounds = own;
        bounds->Encapsulate(own);
    }
    return bounds.value_or(Bounds{GetNode().Position()});
}

void ParticleSystem::Submit(DrawList& list) {
    // Set before the empty check, so that a system with no particles still counts as seen.
    _seenFrame = Time::FrameCount();
    if (_particles.empty()) return;
    const Vector3 origin = GetNode().Position();
    _geometry.Clear();
    const bool faceCamera = GetSystem<RenderSystem>().settings.billboardsFaceCamera && !list.GetView().orthographic;
    for (const Particle& particle : _particles) {
        if (settings.mesh.mesh)
            AppendMesh(particle, *settings.mesh.mesh, origin);
        else
            AppendQuad(particle, list.GetView(), origin, faceCamera);
    }
    _geometry.MarkChanged();
    ChooseMaterial();
    list.Add(_geometry, Trs(origin, NoRotation, VectorOne), _drawMaterial);
}

void ParticleSystem::AppendQuad(const Particle& particle, const View& view, Vector3 origin, bool faceCamera) {
    const Appearance look = AppearanceOf(particle);
    Vector3 planeRight = settings.lieFlat ? Axis::Right : view.Right();
    Vector3 planeUp = settings.lieFlat ? Axis::Forward : view.Up();
    if (faceCamera && !settings.lieFlat) {
        // The view's axes turned square to the line from the eye, as little as they can be.
        const Vector3 sight = Normalized(look.position - view.position);
        if (const Vector3 right = Normalized(ProjectOnPlane(planeRight, sight)); right != VectorZero) {
            planeRight = right;
            planeUp = Normalized(ProjectOnPlane(ProjectOnPlane(planeUp, sight), right));
        }
    }
    const float turn = particle.rotation * DegToRad;
    Vector3 up = planeUp * std::cos(turn) + planeRight * std::sin(turn);
    Vector3 right = planeRight * std::cos(turn) - planeUp * std::sin(turn);
    float height = look.size;
    // Stretching replaces the turn, and lieFlat with it: up follows the motion as seen from the
    // eye. Size 0.2 at speed 5 across the view with a stretch of 0.1 becomes 0.2 + 0.5 = 0.7 high.
    // Motion straight along the sight line keeps the axes from above.
    if (settings.stretch > 0) {
        const Vector3 sight = view.orthographic ? view.Forward() : Normalized(look.position - view.position);
        const Vector3 travel = ProjectOnPlane(look.velocity, sight);
        if (const Vector3 along = Normalized(travel); along != VectorZero) {
            up = along;
            right = Cross(along, sight);
            height += Length(travel) * settings.stretch;
        }
    }
    // Here tumble is in degrees per second but phase in radians. From phase 0 at 180 degrees per
    // second the quad is edge-on after half a second and then mirrored, as the cosine turns
    // negative, so the material has to be double-sided.
    const float turnedOver =
        particle.tumble == 0 ? 1 : std::cos(particle.phase + particle.tumble * particle.age * DegToRad);
    right *= look.size * settings.aspect * turnedOver;
    up *= height;

    const auto first = static_cast<std::uint32_t>(_geometry.positions.size());
    for (const Vector2& uv : {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}) {
        _geometry.positions.push_back(look.position - origin + right * (uv.x - 0.5f) + up * (0.5f - uv.y));
        _geometry.uvs.push_back(uv);
        _geometry.colors.push_back(look.color);
    }
    _geometry.AddQuadIndices(first, first + 1, first + 2, first + 3);
}

void ParticleSystem::AppendMesh(const Particle& particle, const Mesh& model, Vector3 origin) {
    const Appearance look = AppearanceOf(particle);
    const Vector3 axis{std::cos(particle.phase), std::sin(particle.phase * 3), std::sin(particle.phase)};
    const Quaternion rotation = AngleAxis(particle.rotation, axis);
    const auto first = static_cast<std::uint32_t>(_geometry.positions.size());
    // Normals and colours may be absent, but where present they need an entry for each position.
    // The model's indices count from 0, so below they are shifted past the vertices of earlier
    // particles.
    for (std::size_t vertex = 0; vertex < model.positions.size(); ++vertex) {
        _geometry.positions.push_back(look.position - origin + rotation * model.positions[vertex] * look.size);
        _geometry.normals.push_back(rotation * (model.normals.empty() ? Axis::Up : model.normals[vertex]));
        _geometry.colors.push_back(model.colors.empty() ? look.color : look.color * model.colors[vertex]);
    }
    for (const std::uint32_t index : model.indices)
        _geometry.indices.push_back(first + index);
}

void ParticleSystem::ChooseMaterial() {
    // Changes go to a copy, so that material keeps what was set on it. A mesh takes it as it is. A
    // quad's picture comes from the sprite first, then from the material's own texture or pattern,
    // and from settings.look only if it has neither.
    _drawMaterial = material;
    if (settings.mesh.mesh) return;
    _drawMaterial.unlit = _drawMaterial.doubleSided = true;
    if (material.blend == BlendMode::Opaque) _drawMaterial.blend = BlendMode::Transparent;
    if (settings.sprite)
        _drawMaterial.texture = settings.sprite.GetTexture();
    else if (!material.texture && material.pattern == Pattern::None)
        ApplyParticleLook(settings.look, _drawMaterial);
}

} // namespace Engine
