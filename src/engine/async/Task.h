#pragma once

#include "engine/async/Cancellation.h"
#include "engine/core/Object.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine {

template <class T = void>
class Task;

enum class TaskStatus { Pending, Succeeded, Failed, Cancelled };

namespace Detail {

/// What a task and all its copies share. Nothing here depends on the result's type, which keeps coroutines cheap
/// to compile.
class TaskState {
public:
    static std::shared_ptr<TaskState> Make();
    ~TaskState();

    TaskStatus Status() const { return _status; }

    /// Each returns false when the task had already ended. Waiters resume inline.
    bool Succeed(std::shared_ptr<void> value);
    bool Fail(std::exception_ptr error);
    bool Cancel();
    /// Ends as `other` did.
    bool Mirror(TaskState& other);

    /// Calls back when the task ends, or at once when it has.
    void WhenDone(std::function<void()> callback);
    /// The result; throws the failure or the cancellation.
    void* Result();
    /// The failure, which then counts as seen and is not logged.
    const std::exception_ptr& ObserveError();

    bool isCoroutine = false;

private:
    bool End(TaskStatus status);

    TaskStatus _status = TaskStatus::Pending;
    bool _observed = false;
    std::shared_ptr<void> _value;
    std::exception_ptr _error;
    std::vector<std::function<void()>> _callbacks;
};

/// The shared state behind a task; empty stands for a task that has succeeded without a result.
class TaskBase {
public:
    TaskBase();
    explicit TaskBase(std::shared_ptr<TaskState> state);
    TaskBase(const TaskBase&);
    TaskBase& operator=(const TaskBase&);
    ~TaskBase();

    TaskStatus Status() const;
    bool IsDone() const { return Status() != TaskStatus::Pending; }

    /// Says that nobody will wait for this flow. It runs on, and its failure is logged.
    void Forget() const {}

    const std::shared_ptr<TaskState>& State() const { return _state; }

protected:
    void* RawResult() const;
    TaskBase CancellableBy(const CancellationToken& ct) const;

private:
    std::shared_ptr<TaskState> _state;
};

class AwaiterBase {
public:
    explicit AwaiterBase(const TaskBase& task);
    ~AwaiterBase();

    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> flow);

protected:
    /// Throws `Cancelled` when the runtime woke the flow to shut it down.
    void ThrowIfAborted() const;
    void* Result() const;

    TaskBase _task;
};

class PromiseBase {
public:
    /// `owner` is the object whose member the coroutine is, if any.
    explicit PromiseBase(const Object* owner);
    ~PromiseBase();

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> flow) const noexcept { promise->Finish(flow); }
        void await_resume() const noexcept {}
        PromiseBase* promise;
    };

    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {this}; }
    void unhandled_exception() noexcept;

protected:
    template <class First, class... Rest>
    static const Object* OwnerAmong(First& first, Rest&...) {
        if constexpr (std::is_convertible_v<First*, const Object*>) return &first;
        return nullptr;
    }
    static const Object* OwnerAmong() { return nullptr; }

    TaskBase _task;
    std::shared_ptr<void> _value;

private:
    void Finish(std::coroutine_handle<> flow) noexcept;

    std::shared_ptr<const Object> _owner;
    std::exception_ptr _error;
};

template <class T>
struct Promise : PromiseBase {
    template <class... Args>
    explicit Promise(Args&... args) : PromiseBase(OwnerAmong(args...)) {}
    Task<T> get_return_object() { return Task<T>(_task); }
    void return_value(T value) { _value = std::make_shared<T>(std::move(value)); }
};

template <>
struct Promise<void> : PromiseBase {
    template <class... Args>
    explicit Promise(Args&... args) : PromiseBase(OwnerAmong(args...)) {}
    Task<> get_return_object();
    void return_void() {}
};

template <class T>
T Unwrap([[maybe_unused]] void* value) {
    if constexpr (std::is_void_v<T>)
        return;
    else if constexpr (std::is_copy_constructible_v<T>)
        return *static_cast<T*>(value);
    else
        return std::move(*static_cast<T*>(value));
}

class OutcomeBase {
public:
    explicit OutcomeBase(const TaskBase& task);

    bool Succeeded() const { return _task.Status() == TaskStatus::Succeeded; }
    bool Failed() const { return _task.Status() == TaskStatus::Failed; }
    bool WasCancelled() const { return _task.Status() == TaskStatus::Cancelled; }

    /// The failure or the cancellation; null after success.
    std::exception_ptr Error() const;
    std::string Message() const;
    /// Throws the failure or the cancellation, if there was one.
    void Rethrow() const;
    void ThrowIfCancelled() const;

protected:
    TaskBase _task;
};

} // namespace Detail

/// How a task ended. C++ cannot wait inside `catch`, so a flow that must does this:
///
///     Outcome<> opened = co_await OpenAsync(ct).Settled();
///     if (opened.Failed()) co_await CloseOverlayAsync();
///     opened.Rethrow();
template <class T = void>
class Outcome : public Detail::OutcomeBase {
public:
    using OutcomeBase::OutcomeBase;
    T Value() const { return Detail::Unwrap<T>(_task.State() ? _task.State()->Result() : nullptr); }
};

/// A flow that starts at once and runs to its first wait. Copies share it and any number may await it; awaiting a
/// finished task does not yield. A failure that nobody looks at is logged. `Task<>{}` has already succeeded.
template <class T>
class [[nodiscard]] Task : public Detail::TaskBase {
public:
    using promise_type = Detail::Promise<T>;

    Task()
        requires std::is_void_v<T>
    = default;
    explicit Task(const Detail::TaskBase& task) : TaskBase(task) {}

    /// Any task can stand where the result does not matter.
    template <class U>
        requires(std::is_void_v<T> && !std::is_void_v<U>)
    Task(const Task<U>& task) : TaskBase(task) {}

    /// The result of a finished task; throws its failure or cancellation.
    T Result() const { return Detail::Unwrap<T>(RawResult()); }

    /// A wait for this task that `ct` ends at once, leaving the task itself running.
    Task WithCancellation(const CancellationToken& ct) const { return Task(CancellableBy(ct)); }

    struct Awaiter : Detail::AwaiterBase {
        using AwaiterBase::AwaiterBase;
        T await_resume() const { return Detail::Unwrap<T>(Result()); }
    };

    struct [[nodiscard]] SettledAwaiter : Detail::AwaiterBase {
        using AwaiterBase::AwaiterBase;
        Outcome<T> await_resume() const {
            ThrowIfAborted();
            return Outcome<T>(_task);
        }
    };

    Awaiter operator co_await() const { return Awaiter(*this); }
    /// Await this to get an `Outcome` in place of an exception.
    SettledAwaiter Settled() const { return SettledAwaiter(*this); }
};

inline Task<> Detail::Promise<void>::get_return_object() {
    return Task<>(_task);
}

/// A task that is ended by hand. Copies share it. Each setter resumes the waiters inline, and returns false when
/// the task had already ended.
template <class T = void>
class CompletionSource {
public:
    Task<T> GetTask() const { return Task<T>(_task); }
    bool IsDone() const { return _task.IsDone(); }

    bool TrySetResult() const
        requires std::is_void_v<T>
    {
        return Hold()->Succeed(nullptr);
    }

    template <class U = T>
        requires(!std::is_void_v<T>)
    bool TrySetResult(U&& value) const {
        return Hold()->Succeed(std::make_shared<T>(std::forward<U>(value)));
    }

    bool TrySetException(std::exception_ptr error) const { return Hold()->Fail(std::move(error)); }
    bool TrySetCancelled() const { return Hold()->Cancel(); }

private:
    // A resumed waiter may replace or free this source.
    std::shared_ptr<Detail::TaskState> Hold() const { return _task.State(); }

    Detail::TaskBase _task{Detail::TaskState::Make()};
};

template <class T>
Task<T> TaskFromResult(T value) {
    CompletionSource<T> source;
    source.TrySetResult(std::move(value));
    return source.GetTask();
}

} // namespace Engine
