/*
 * Keeps an event's handlers in a shared list that `Add` replaces as a whole, while removal flags
 * the handlers themselves. `Dispatch` walks the list it began with and checks each handler just
 * before calling it, so a removal counts at once and an addition waits for the next raise.
 */
#include "engine/core/Event.h"

#include <algorithm>

namespace Engine::Detail {

struct EventBase::Handler {
    const void* owner;
    std::shared_ptr<const Lifetime> lifetime;
    MethodKey method;
    Callback callback;
    bool removed = false;

    bool IsLive() const { return !removed && (!lifetime || lifetime->alive); }
};

void EventBase::Clear() {
    if (!_handlers) return;
    // A dispatch under way holds its own reference to the list, so dropping ours would not stop
    // it; the flags do.
    for (const auto& handler : *_handlers)
        handler->removed = true;
    _handlers.reset();
}

bool EventBase::HasSubscribers() const {
    return _handlers && std::ranges::any_of(*_handlers, [](const auto& handler) { return handler->IsLive(); });
}

void EventBase::Add(const void* owner, std::shared_ptr<const Lifetime> lifetime, MethodKey method, Callback callback) {
    auto handlers = std::make_shared<std::vector<std::shared_ptr<Handler>>>();
    if (_handlers) {
        for (const auto& handler : *_handlers) {
            if (!handler->IsLive()) continue;
            // The empty key stands for a plain function, which is added again each time.
            if (method != MethodKey{} && handler->owner == owner && handler->method == method) return;
            handlers->push_back(handler);
        }
    }
    handlers->push_back(std::make_shared<Handler>(owner, std::move(lifetime), method, std::move(callback)));
    _handlers = std::move(handlers);
}

void EventBase::Remove(const void* owner, const MethodKey* method) {
    if (!_handlers) return;
    // The next `Add` sweeps them out.
    for (const auto& handler : *_handlers)
        if (handler->owner == owner && (!method || handler->method == *method)) handler->removed = true;
}

void EventBase::Dispatch(void* arguments) const {
    const auto handlers = _handlers; // A handler may free the event itself.
    if (!handlers) return;
    for (const auto& handler : *handlers)
        if (handler->IsLive()) handler->callback(arguments);
}

} // namespace Engine::Detail
