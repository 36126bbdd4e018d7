/*
 * Dents meshes at run time where bodies strike them. ContinuousDenter, on the moving body, turns a
 * contact into a ray hit and calls AddDent on the EasyDeformer above the collider hit. AddDent
 * only moves vertices and sets a dirty flag; LateUpdate then refreshes the normals and the
 * collider once per frame, however many dents came in.
 */
#include "game/hazards/destruction/EasyDeformer.h"

#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"

namespace Vostrelin {

REGISTER_COMPONENT(EasyDeformer);

void EasyDeformer::Describe(Fields& f) {
    f("dentRadius", dentRadius);
    f("softness", softness);
    f("maxDepth", maxDepth);
}

void EasyDeformer::OnCreate() {
    auto& renderer = GetNode().Require<MeshRenderer>();
    _rest = renderer.GetMesh();
    // A private copy, so that other users of the mesh stay undented and _rest keeps the original
    // positions to measure depth from.
    _mesh = std::make_shared<Mesh>(*_rest);
    // Dents are written to this mesh alone, and the coarser one copied along with it would show
    // none of them.
    _mesh->coarser.reset();
    renderer.SetMesh(_mesh);
}

void EasyDeformer::AddDent(Vector3 worldPoint, float power, Vector3 impactDir) {
    constexpr float DepthPerPower = 0.01f;
    const Vector3 center = GetNode().InverseTransformPoint(worldPoint);
    const Vector3 direction = GetNode().InverseTransformDirection(Normalized(impactDir));
    for (size_t i = 0; Vector3 & position : _mesh->positions) {
        const Vector3 rest = _rest->positions[i++];
        // Measured from where the vertex is now, so that dents in one place deepen it.
        const float distance = Distance(position, center);
        // Written as a negation so that a distance that is not a number is skipped too; a radius
        // of zero skips every vertex before the division below.
        if (!(distance < dentRadius)) continue;
        // Fades linearly to the rim: softness 1, power 2 and radius 0.5 move a vertex 0.25 away by
        // 0.01.
        const float amount = softness * power * DepthPerPower * (dentRadius - distance) / dentRadius;
        Vector3 moved = position + direction * amount;
        // The cap counts from the rest position, so repeated dents add up to maxDepth at most.
        if (Distance(moved, rest) > maxDepth) moved = rest + Normalized(moved - rest) * maxDepth;
        position = moved;
        _isDirty = true;
    }
}

void EasyDeformer::LateUpdate() {
    if (!std::exchange(_isDirty, false)) return;
    _mesh->RecalculateNormals();
    _mesh->MarkChanged();
    // Colliders share their shapes by mesh, so a new shape takes a new mesh.
    if (auto* collider = GetNode().Get<MeshCollider>()) collider->SetMesh(std::make_shared<Mesh>(*_mesh));
}

/// A body that dents the deformers it touches: at once, and then again while it scrapes along them.
class ContinuousDenter final : public Component, public CollisionListener {
public:
    void Describe(Fields& f) override;

private:
    void OnCollisionEnter(const Collision& collision) override { ProcessDeformation(collision); }
    void OnCollisionStay(const Collision& collision) override {
        // The first touch dents at any speed; scraping needs minSpeed and waits out hitRate, so
        // 0.1 allows at most about ten dents a second.
        if (Time::Now() >= _nextHitTime && Length(GetNode().Require<RigidBody>().Velocity()) >= minSpeed)
            ProcessDeformation(collision);
    }

    void ProcessDeformation(const Collision& collision) {
        const ContactPoint& contact = collision.points.front();
        // Starts 0.5 outside the surface and runs 1 back along the normal, so it still finds a
        // surface up to 0.5 behind the contact point.
        const auto hit = Physics::Raycast(contact.point + contact.normal * 0.5f, -contact.normal, 1, {dentLayer});
        auto* deformer = hit ? hit->collider->GetNode().GetInParent<EasyDeformer>() : nullptr;
        if (!deformer) return;
        deformer->AddDent(hit->point, dentPower, -contact.normal);
        // Set only after a dent has landed, so a ray that misses is tried again at the next
        // contact.
        _nextHitTime = Time::Now() + hitRate;
    }

    float dentPower = 2;
    float minSpeed = 1;
    float hitRate = 0.1f;
    LayerMask dentLayer = LayerMask::All();
    float _nextHitTime = 0;
};

REGISTER_COMPONENT(ContinuousDenter);

void ContinuousDenter::Describe(Fields& f) {
    f("dentPower", dentPower);
    f("minSpeed", minSpeed);
    f("hitRate", hitRate);
    f("dentLayer", dentLayer);
}

} // namespace Vostrelin
