/*
 * Turns each touch of a pair into two messages, one from each side's view, and holds them until
 * Deliver hands them to listeners. Contact data is copied out of the manifold as the touch is
 * added. Deliver takes the messages in the order they came and offers each to the components of
 * the collider's node, then to those of the body's node if that is another one. A std::exception
 * from a listener is logged, and the remaining components still get their turn.
 */
#include "engine/physics/world/TouchQueue.h"

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"

#include <algorithm>

namespace Engine {

using namespace Simulation;

static_assert(Collision::MaxContacts == MANIFOLD_CACHE_SIZE);

void TouchQueue::Add(const Pair& pair, TouchPhase phase) {
    AddSide(pair, phase, true);
    AddSide(pair, phase, false);
}

void TouchQueue::AddSide(const Pair& pair, TouchPhase phase, bool isSideA) {
    const Fixture& own = isSideA ? *pair.a : *pair.b;
    const Fixture& other = isSideA ? *pair.b : *pair.a;
    _messages.push_back(
        {phase, pair.isTrigger, own.body ? &own.body->owner->GetNode() : nullptr, {other.owner, own.owner}});
    // Exits and trigger touches carry the two colliders but no contact data.
    if (pair.isTrigger || phase == TouchPhase::Exit) return;

    // Bullet's normal points from B to A. Side A takes it as it is and side B flips it, so each
    // side gets normals that point towards itself.
    const float sign = isSideA ? 1 : -1;
    Collision& collision = _messages.back().collision;
    collision.relativeVelocity = FromBullet(pair.relativeVelocity) * sign;
    collision.contactCount = static_cast<std::size_t>(pair.manifold.getNumContacts());
    for (std::size_t index = 0; index < collision.contactCount; ++index) {
        const btManifoldPoint& point = pair.manifold.getContactPoint(static_cast<int>(index));
        collision.points[index] = {FromBullet(point.getPositionWorldOnB()), FromBullet(point.m_normalWorldOnB) * sign,
                                   static_cast<float>(point.getDistance())};
    }
    // Overlap is a negative distance, so the deepest contact comes first.
    std::ranges::sort(std::span(collision.points).first(collision.contactCount), {}, &ContactPoint::separation);
}

void TouchQueue::Deliver() {
    // A listener that switches a collider off adds exits to the list.
    for (std::size_t index = 0; index < _messages.size(); ++index) {
        // Moved out of the list first, because a listener may add messages and so reallocate it.
        const Message message = std::move(_messages[index]);
        if (!message.collision.ownCollider) continue;
        const Ref<Node> node = message.collision.ownCollider->GetNode();
        DeliverTo(*node, message);
        if (message.bodyNode && message.bodyNode != node) DeliverTo(*message.bodyNode, message);
    }
    _messages.clear();
}

void TouchQueue::DeliverTo(Node& node, const Message& message) {
    const auto keepAlive = node.shared_from_this();
    for (std::size_t index = 0; index < node.Components().size(); ++index) {
        // Tested again before each component, since the listener before it may have switched the
        // node off or done away with a collider.
        if (!node.IsActive() || !message.collision.collider || !message.collision.ownCollider) return;
        // The copy keeps the component alive while its hook runs, even if the hook takes it off
        // the node.
        const std::shared_ptr<Component> component = node.Components()[index];
        try {
            Notify(*component, message);
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
}

void TouchQueue::Notify(Component& component, const Message& message) {
    // In the order of TouchPhase.
    static constexpr std::array TriggerHooks{&TriggerListener::OnTriggerEnter, &TriggerListener::OnTriggerStay,
                                             &TriggerListener::OnTriggerExit};
    static constexpr std::array CollisionHooks{
        &CollisionListener::OnCollisionEnter, &CollisionListener::OnCollisionStay, &CollisionListener::OnCollisionExit};
    const auto hook = static_cast<std::size_t>(message.phase);
    if (message.isTrigger) {
        if (auto* listener = ComponentCast<TriggerListener>(&component))
            (listener->*TriggerHooks[hook])(*message.collision.collider);
    } else if (auto* listener = ComponentCast<CollisionListener>(&component)) {
        (listener->*CollisionHooks[hook])(message.collision);
    }
}

} // namespace Engine
