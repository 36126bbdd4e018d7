#pragma once

#include <utility>

namespace Engine {

/// Runs a function when the scope ends, also on failure and cancellation: `ScopeExit done([&] { _busy = false; });`
template <class Function>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Function function) : _function(std::move(function)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit();

    void Dismiss() { _armed = false; }

private:
    Function _function;
    bool _armed = true;
};

/// Logs the exception being handled; a cancellation is passed over.
void LogCurrentException();

template <class Function>
ScopeExit<Function>::~ScopeExit() {
    try {
        if (_armed) _function();
    } catch (...) {
        LogCurrentException();
    }
}

} // namespace Engine
