/*
 * Moves a capsule by sweeping it through the world rather than by forces. `Move` syncs the world,
 * then a `Walker` gathers one offset: out of overlaps, up, sideways with sliding, and down again.
 * The node itself moves once, at the end, by the whole offset. The order counts: the lift is what
 * lets the slide clear a step, and the way down decides whether it is grounded.
 */
#include "engine/physics/CharacterController.h"

#include "engine/core/Time.h"
#include "engine/physics/world/PhysicsSystem.h"

namespace Engine {

using namespace Simulation;

REGISTER_COMPONENT(CharacterController);

namespace {

constexpr int MaxSlides = 4;
constexpr double Tolerance = 1e-6;
const btVector3 Up{0, 1, 0};

/// The capsule in the course of one move.
struct Walker {
    const World& world;
    const Fixture& fixture;
    double skin;
    double minFloorNormalY;
    btVector3 offset = Zero;

    Solid Here() const { return {*fixture.shape.Convex(), Moved(fixture.pose, offset)}; }

    // Dynamic bodies never stop the walker, nor do triggers or what hangs under its own node.
    bool IsBlockedBy(const Fixture& other) const {
        if (other.isTrigger || other.IsDynamic() || !world.Allows(fixture, other)) return false;
        return !other.owner->GetNode().IsChildOf(fixture.owner->GetNode());
    }

    void LeaveOverlaps() {
        world.ForEachAlong(fixture.bounds, Zero, [&](const Fixture& other) {
            if (!IsBlockedBy(other)) return;
            // The distance is negative in an overlap, so subtracting moves along the normal.
            // `Here` includes the pushes made so far, so a later overlap is measured from the
            // corrected place.
            if (const auto overlap = FindSeparation(Here(), other.Placed(), 0))
                offset -= overlap->normal * overlap->distance;
        });
    }

    /// Goes along `motion` up to a skin's width from the first thing in the way, and returns that.
    std::optional<SweepHit> Go(const btVector3& motion) {
        const double length = motion.length();
        if (length < Tolerance) return std::nullopt;
        // Looks further ahead by the skin, or a thing just past the end of the motion would be
        // left closer than that.
        const btVector3 reach = motion * (1 + skin / length);
        const Solid solid = Here();
        std::optional<SweepHit> first;
        world.ForEachAlong(BoundsOf(solid.convex, solid.pose), reach, [&](const Fixture& other) {
            if (!IsBlockedBy(other)) return;
            const auto hit = SweepBlocking(solid, reach, other.Placed(), Tolerance);
            if (hit && (!first || hit->fraction < first->fraction)) first = hit;
        });
        // Turns a share of the longer reach into a share of the motion. With length 1 and skin
        // 0.08, a hit at 0.5 lies at 0.54, so the capsule goes 0.46. Closer than the skin, it
        // stays put rather than backing off.
        if (first) first->fraction = std::max(0.0, first->fraction * (length + skin) - skin) / length;
        offset += motion * (first ? first->fraction : 1);
        return first;
    }

    void Slide(btVector3 motion) {
        for (int slide = 0; slide < MaxSlides; ++slide) {
            const auto hit = Go(motion);
            if (!hit) return;
            btVector3 normal = hit->normal;
            // What is too steep to walk on is an upright wall.
            if (normal.y() < minFloorNormalY) normal.setY(0);
            if (normal.length() < Tolerance) return;
            normal.normalize();
            // Only the untravelled rest slides on, without its part along the normal, so the next
            // sweep runs beside the surface.
            motion *= 1 - hit->fraction;
            motion -= normal * motion.dot(normal);
        }
    }
};

} // namespace

CharacterController::CharacterController() {
    GetFixture().isCharacter = true;
}

void CharacterController::Move(Vector3 motion) {
    if (!IsActiveAndEnabled()) return;
    PhysicsSystem& physics = PhysicsSystem::Current();
    physics.Sync();
    // A floor's normal has the cosine of its tilt as its y: a limit of 45 degrees asks for about
    // 0.71.
    Walker walker{physics.GetWorld(), GetFixture(), skinWidth, std::cos(slopeLimit * DegToRad)};
    walker.LeaveOverlaps();

    // Up by a step, across, and down again.
    const btVector3 across = ToBullet(WithY(motion, 0));
    const double rise = std::max(motion.y, 0.0f);
    const double startY = walker.offset.y();
    walker.Go(Up * (rise + (across.isZero() ? 0 : stepOffset * GetNode().WorldScale().y)));
    // Only the climb beyond the wanted rise is taken back. If a rise of 0.2 and a step of 0.3 meet
    // a ceiling after 0.4, the capsule comes down by 0.2.
    const double lifted = std::max(0.0, walker.offset.y() - startY - rise);
    walker.Slide(across);
    // With no sideways motion and no fall there is nothing to sweep, and the capsule counts as not
    // grounded.
    _isGrounded = walker.Go(-Up * (lifted + std::max(-motion.y, 0.0f))).has_value();

    const Vector3 moved = FromBullet(walker.offset);
    GetNode().SetPosition(GetNode().Position() + moved);
    _velocity = Time::DeltaTime() > 0 ? moved / Time::DeltaTime() : VectorZero;
}

void CharacterController::Describe(Fields& f) {
    CapsuleCollider::Describe(f);
    f("stepOffset", stepOffset);
    f("slopeLimit", slopeLimit);
    f("skinWidth", skinWidth);
}

} // namespace Engine
