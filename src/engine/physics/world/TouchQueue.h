#pragma once

#include "engine/physics/Collision.h"
#include "engine/physics/world/World.h"

namespace Engine {

/// Holds a step's contacts and trigger touches until the step is over and listeners may change the world.
class TouchQueue {
public:
    void Add(const Simulation::Pair& pair, Simulation::TouchPhase phase);
    void Deliver();

private:
    /// One side's view of a touch.
    struct Message {
        Simulation::TouchPhase phase;
        bool isTrigger;
        Ref<Node> bodyNode;
        Collision collision;
    };

    void AddSide(const Simulation::Pair& pair, Simulation::TouchPhase phase, bool isSideA);
    static void DeliverTo(Node& node, const Message& message);
    static void Notify(Component& component, const Message& message);

    std::vector<Message> _messages;
};

} // namespace Engine
