#pragma once

#include <utility>

namespace Engine::Simulation {

template <class Signature>
class FunctionRef;

/// A callable parameter that, unlike std::function, never allocates. It must not outlive the call.
template <class... Args>
class FunctionRef<void(Args...)> {
public:
    template <class Callable>
    FunctionRef(const Callable& callable)
        : _callable(&callable), _call([](const void* target, Args... args) {
              (*static_cast<const Callable*>(target))(std::forward<Args>(args)...);
          }) {}

    void operator()(Args... args) const { _call(_callable, std::forward<Args>(args)...); }

private:
    const void* _callable;
    void (*_call)(const void*, Args...);
};

} // namespace Engine::Simulation
