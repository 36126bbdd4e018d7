/*
 * Carries out a step in two halves. Advance finds contacts, wakes islands, solves velocities,
 * sweeps the dynamic bodies to shorten their motion where something is in the way, and then places
 * them. Finish detects contacts at the new poses, answers the fresh ones, reports touches and puts
 * resting islands to sleep. Body::motion links the phases: it holds the displacement planned for
 * this step, which other bodies' sweeps read, and is zero again once the body has been moved.
 */
#include "engine/physics/world/World.h"

#include <LinearMath/btTransformUtil.h>

#include <algorithm>

namespace Engine::Simulation {
namespace {

constexpr int SolverIterations = 16;
/// The share of an overlap that one step undoes, and the overlap that is left alone so that contacts last.
constexpr double OverlapCorrection = 0.4;
constexpr double OverlapSlop = 0.004;
/// Slower impacts do not bounce.
constexpr double BounceSpeed = 2;

/// A fixture may sink half its thickness into something in one step, but never more than this. The solver undoes it.
constexpr double MaxSinkDepth = 0.25;
constexpr int MaxSlides = 4;

// Both speeds must stay below their limits for the rest time to grow.
constexpr double RestSpeed = 0.12;
constexpr double RestAngularSpeed = 0.25;
constexpr double RestSecondsBeforeSleep = 0.5;

bool IsSimulated(const Body* body) {
    return body && body->IsDynamic() && body->isAwake;
}

} // namespace

// The rule must return true only when it changed something, and must not undo its own changes, or
// the loop would not end. With A awake in a row A, B, C, the change reaches B and then C, over as
// many passes as the order of the pairs requires.
template <class Rule>
void World::SpreadThroughIslands(Rule spread) {
    for (bool changed = true; std::exchange(changed, false);) {
        const auto join = [&](Body* a, Body* b) {
            if (a && b && a->IsDynamic() && b->IsDynamic() && (spread(*a, *b) || spread(*b, *a))) changed = true;
        };
        for (const Pair* pair : _pairs)
            if (pair->isTouching && !pair->isTrigger) join(pair->a->body, pair->b->body);
        for (const Link* link : _links)
            join(link->a, link->b);
    }
}

void World::Advance(double seconds) {
    // Handles what was moved or changed since the last step. Forgetting those moves next leaves
    // Finish with only the motion of this step.
    DetectContacts();
    ForgetMoves();
    SpreadThroughIslands([this](const Body& from, Body& to) {
        if (!from.isAwake || to.isAwake) return false;
        Wake(to);
        return true;
    });
    for (Body* body : _awake) {
        body->RefreshMass();
        if (body->IsDynamic())
            body->IntegrateVelocity(gravity, seconds);
        else
            StartKinematicMove(*body, seconds);
    }
    Solve(seconds);

    // Sweeps compare everything at its starting pose, so all motions are settled before any body is placed.
    for (Body* body : _awake) {
        // Limited after solving, so that the speeds the solver adds are covered too.
        if (body->IsDynamic()) body->LimitVelocity();
        body->motion = body->rigid.getLinearVelocity() * seconds;
        if (!body->motion.isZero()) AnnounceMotion(*body);
    }
    for (Body* body : _awake)
        if (body->IsDynamic()) body->motion = SweepAndSlide(*body, seconds);
    _isStepping = true;
    // Placing a body can wake bodies linked to it, which appends to _awake. Hence the index, and
    // the count taken beforehand: the newly woken have no planned motion and wait for the next
    // step.
    for (std::size_t index = 0, count = _awake.size(); index < count; ++index)
        Move(*_awake[index], seconds);
}

void World::Finish(double seconds) {
    // From here on a placement is a jump again. ForgetMoves waits until touches are reported, as
    // it clears the motion that triggers take notice of.
    _isStepping = false;
    DetectContacts();
    SolveNewContacts(seconds);
    ReportTouches();
    ForgetMoves();
    UpdateSleep(seconds);
}

// Gives the body the velocity that brings its centre of mass to the target in exactly this step,
// so that contacts feel it moving. A target 0.1 away with a step of 0.02 gives a speed of 5.
// Without a target the body stands still.
void World::StartKinematicMove(Body& body, double seconds) {
    btVector3 linear = Zero, angular = Zero;
    if (body.target) {
        const btTransform center(body.target->getBasis(), (*body.target)(body.localCenter));
        btTransformUtil::calculateVelocity(body.rigid.getWorldTransform(), center, seconds, linear, angular);
        body.restSeconds = 0;
    }
    body.rigid.setLinearVelocity(linear);
    body.rigid.setAngularVelocity(angular);
}

void World::Solve(double seconds) {
    for (Pair* pair : _pairs)
        if (pair->isTouching && !pair->isTrigger && (IsSimulated(pair->a->body) || IsSimulated(pair->b->body)))
            QueueForSolver(*pair, seconds);
    for (Link* link : _links) {
        if (!IsSimulated(link->a) && !IsSimulated(link->b)) continue;
        // Bullet's body sits at the centre of mass, whereas link frames are relative to the body's
        // own origin. The shift is made anew each time because the centre changes with the
        // fixtures.
        link->constraint->setFrames(Moved(link->frameInA, -link->a->localCenter),
                                    Moved(link->frameInB, -link->b->localCenter));
        _solverJoints.push_back(&*link->constraint);
    }
    RunSolver(seconds, true);
}

/// An impact is answered in the step in which it happens: its listeners find the body at the spot, already slowed.
void World::SolveNewContacts(double seconds) {
    // Contacts already solved in Advance are passed over, so that they are not answered twice in a
    // step.
    for (Pair* pair : _pairs)
        if (pair->isTouching && !pair->isTrigger && !pair->isSolved) QueueForSolver(*pair, seconds);
    RunSolver(seconds, false);
}

void World::QueueForSolver(Pair& pair, double seconds) {
    // Passed as a rate: 0.4 over a step of 0.02 is 20 per second, at which an overlap of 0.1
    // closes at speed 2, or 0.04 in the step.
    pair.PrepareForSolver(OverlapCorrection / seconds);
    _solverContacts.push_back(&pair.manifold);
}

void World::RunSolver(double seconds, bool correctsPositions) {
    if (_solverContacts.empty() && _solverJoints.empty()) return;
    // Bullet's thread-safe build tells kinematic bodies apart by this index.
    int index = 0;
    const auto number = [&index](const btCollisionObject* body) {
        // A body met several times keeps its last number. Numbers are not reused within a run, so
        // no two bodies share one.
        const_cast<btCollisionObject*>(body)->setWorldArrayIndex(index++);
    };
    for (const btPersistentManifold* contact : _solverContacts) {
        number(contact->getBody0());
        number(contact->getBody1());
    }
    for (const btTypedConstraint* joint : _solverJoints) {
        number(&joint->getRigidBodyA());
        number(&joint->getRigidBodyB());
    }
    for (Body* body : _awake)
        if (body->IsDynamic()) _solverBodies.push_back(&body->rigid);

    btContactSolverInfo info;
    info.m_timeStep = seconds;
    info.m_numIterations = SolverIterations;
    info.m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
    // The second run of a step changes velocities only, because the bodies have already been
    // placed.
    info.m_erp2 = correctsPositions ? OverlapCorrection : 0;
    info.m_linearSlop = OverlapSlop;
    // With the threshold at zero, Bullet corrects overlap by split impulses, which shift bodies
    // without adding to their speed.
    info.m_splitImpulsePenetrationThreshold = 0;
    info.m_restitutionVelocityThreshold = BounceSpeed;
    _solver.solveGroup(_solverBodies.data(), static_cast<int>(_solverBodies.size()), _solverContacts.data(),
                       static_cast<int>(_solverContacts.size()), _solverJoints.data(),
                       static_cast<int>(_solverJoints.size()), info, nullptr, nullptr);
    // Emptied here because the next run appends to them; their memory stays.
    _solverBodies.clear();
    _solverContacts.clear();
    _solverJoints.clear();
}

/// Stretches the fixtures' bounds over the coming motion, so that other bodies' sweeps find them.
void World::AnnounceMotion(Body& body) {
    for (Fixture* fixture : body.fixtures) {
        if (fixture->isTrigger) continue;
        fixture->bounds = fixture->shape.BoundsAt(fixture->pose).Swept(body.motion).Grown(ContactDistance);
        _roamingTree.Update(*fixture);
    }
}

/// A body stops at anything new that it runs into, and slides along what it was touching already.
btVector3 World::SweepAndSlide(Body& body, double seconds) {
    btVector3 travelled = Zero;
    double share = 1;
    for (int slide = 0; slide < MaxSlides; ++slide) {
        const auto impact = FindImpact(body, travelled, share);
        if (!impact) return travelled + body.motion * share;
        const auto& [own, other, hit] = *impact;
        travelled += body.motion * share * hit.fraction;
        share *= 1 - hit.fraction;

        const btVector3 otherMotion = other->body ? other->body->motion : Zero;
        const Pair* pair = FindPair(*own, *other);
        // After a new impact the body only goes along with what it hit. Its velocity is left as it
        // was, so SolveNewContacts still sees the full speed of the impact.
        if (!pair || !pair->isTouching) return travelled + otherMotion * share;
        // Takes away the part of the motion that runs into the surface. Against something still
        // with normal (0, 1, 0), a motion of (1, -1, 0) becomes (1, 0, 0). The linear factor keeps
        // locked axes unchanged.
        body.motion -= hit.normal * (body.motion - otherMotion).dot(hit.normal) * body.rigid.getLinearFactor();
        body.rigid.setLinearVelocity(body.motion / seconds);
    }
    // After MaxSlides hits the rest of the motion is given up, as in a narrow corner.
    return travelled;
}

/// The first impact in the last `share` of the step, for a body that has come `travelled` so far.
std::optional<World::Impact> World::FindImpact(const Body& body, const btVector3& travelled, double share) const {
    std::optional<Impact> first;
    for (const Fixture* own : body.fixtures) {
        if (own->isTrigger || !own->shape.Convex()) continue;
        const Solid solid{*own->shape.Convex(), Moved(own->pose, travelled)};
        // A cube of size 1 has a thickness of 0.5 and so a tolerance of 0.25; one of size 0.2 gets
        // 0.05.
        const double tolerance = std::min(own->shape.Thickness() / 2, MaxSinkDepth);
        ForEachAlong(BoundsOf(solid.convex, solid.pose), body.motion * share, [&](const Fixture& other) {
            const btVector3 otherMotion = other.body ? other.body->motion : Zero;
            // The sweep treats the other fixture as still by giving this body the relative motion.
            // If that is within the tolerance, no sweep is needed: the contact is left to the
            // detection in Finish.
            const btVector3 motion = (body.motion - otherMotion) * share;
            if (other.isTrigger || motion.length() <= tolerance || !Allows(*own, other)) return;
            if (other.IsDynamic()) {
                // Of two loose bodies the faster one stops; once they touch they are the solver's business.
                const Pair* pair = FindPair(*own, other);
                if (otherMotion.length2() > body.motion.length2() || (pair && pair->isTouching)) return;
            }
            // Puts the other where it will be when this share begins. With 0.75 of the step left,
            // it has made a quarter of its motion.
            const PlacedShape target{other.shape, Moved(other.pose, otherMotion * (1 - share))};
            const auto hit = SweepBlocking(solid, motion, target, tolerance);
            if (hit && (!first || hit->fraction < first->hit.fraction)) first = Impact{own, &other, *hit};
        });
    }
    return first;
}

void World::Move(Body& body, double seconds) {
    body.movedItself = body.IsDynamic() || body.target;
    if (body.isKinematic) {
        // Taking the target out makes it good for one step. A kinematic body without one is not
        // placed at all.
        if (const auto target = std::exchange(body.target, std::nullopt)) Place(body, *target);
    } else {
        btTransform center;
        // Uses the swept motion and not the body's velocity, which may still be that of an impact
        // which cut the way short. Rotation is not swept and runs its full course.
        btTransformUtil::integrateTransform(body.rigid.getWorldTransform(), body.motion / seconds,
                                            body.rigid.getAngularVelocity(), seconds, center);
        Place(body, center * Translation(-body.localCenter));
    }
    // Cleared so that later sweeps do not take a body that has arrived, or fallen asleep, for a
    // moving one.
    body.motion = Zero;
}

void World::UpdateSleep(double seconds) {
    bool anyWantsSleep = false;
    for (Body* body : _awake) {
        const bool rests = body->rigid.getLinearVelocity().length() < RestSpeed &&
                           body->rigid.getAngularVelocity().length() < RestAngularSpeed;
        body->restSeconds = rests ? body->restSeconds + seconds : 0;
        // A kinematic body sleeps in its second step at rest: with steps of 0.02, 0.02 is not
        // above the limit but 0.04 is. The first step lets the bodies around it see it standing
        // still.
        body->wantsSleep = body->restSeconds > (body->isKinematic ? seconds : RestSecondsBeforeSleep);
        anyWantsSleep |= body->wantsSleep;
    }
    if (!anyWantsSleep) return;
    // One restless dynamic body keeps its whole island awake, so a stack never falls asleep in
    // part.
    SpreadThroughIslands([](const Body& from, Body& to) {
        return from.isAwake && !from.wantsSleep && std::exchange(to.wantsSleep, false);
    });
    std::erase_if(_awake, [](Body* body) {
        if (!body->wantsSleep) return false;
        body->Halt();
        body->isAwake = false;
        return true;
    });
}

} // namespace Engine::Simulation
