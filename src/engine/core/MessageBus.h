/*
 * Keeps one event per message type, made on first use by either On or Publish.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Type.h"

#include <map>
#include <memory>

namespace Engine {

/// Publish and subscribe by message type: `bus.On<PlayAttemptEnded>().Subscribe(this, &Tracker::Count)`.
class MessageBus {
public:
    template <class Message>
    Event<const Message&>& On() {
        auto& channel = _channels[Type::Of<Message>()];
        if (!channel) channel = std::make_shared<Event<const Message&>>();
        // The map key is the message's type, so this pointer holds the Event made for that same
        // type and the cast fits.
        return *static_cast<Event<const Message&>*>(channel.get());
    }

    template <class Message>
    void Publish(const Message& message) {
        On<Message>().Raise(message);
    }

private:
    std::map<Type, std::shared_ptr<void>> _channels;
};

} // namespace Engine
