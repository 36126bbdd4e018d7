/*
 * Ends each task at most once and resumes whoever waits for it. A flow that awaits an unfinished
 * task goes to the Scheduler, which hangs its resumption on that task's TaskState. When the flow
 * finishes, PromiseBase::Finish ends its own state in turn, so one end can run up a chain of flows
 * inside a single call. A failure stays in the state until someone observes it; if nobody does, it
 * is logged when the last owner lets go.
 */
#include "engine/async/Task.h"

#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"

namespace Engine::Detail {

std::shared_ptr<TaskState> TaskState::Make() {
    return std::make_shared<TaskState>();
}

TaskState::~TaskState() {
    if (_status == TaskStatus::Failed && !_observed) Log::Exception(_error);
}

bool TaskState::Succeed(std::shared_ptr<void> value) {
    if (_status != TaskStatus::Pending) return false;
    _value = std::move(value);
    return End(TaskStatus::Succeeded);
}

bool TaskState::Fail(std::exception_ptr error) {
    if (_status != TaskStatus::Pending) return false;
    // A Cancelled that escapes a flow arrives here as an error; the task then ends as cancelled
    // and nothing is logged.
    if (IsCancellation(error)) return Cancel();
    _error = std::move(error);
    return End(TaskStatus::Failed);
}

bool TaskState::Cancel() {
    return _status == TaskStatus::Pending && End(TaskStatus::Cancelled);
}

bool TaskState::Mirror(TaskState& other) {
    if (_status != TaskStatus::Pending) return false;
    if (other._status == TaskStatus::Succeeded) return Succeed(other._value);
    // Observing the error passes the duty to report it on to this task. `other` must have ended,
    // as a pending one would count as cancelled.
    return other._status == TaskStatus::Failed ? Fail(other.ObserveError()) : Cancel();
}

bool TaskState::End(TaskStatus status) {
    // Set before the callbacks run, so that they see an ended task. The loop reads no member, so a
    // callback may release this state.
    _status = status;
    for (const auto& callback : std::exchange(_callbacks, {}))
        callback();
    return true;
}

void TaskState::WhenDone(std::function<void()> callback) {
    if (_status == TaskStatus::Pending)
        _callbacks.push_back(std::move(callback));
    else
        callback();
}

void* TaskState::Result() {
    switch (_status) {
    case TaskStatus::Pending: throw std::logic_error("The task has not ended yet.");
    case TaskStatus::Failed: std::rethrow_exception(ObserveError());
    case TaskStatus::Cancelled: throw Cancelled{};
    case TaskStatus::Succeeded: break;
    }
    return _value.get();
}

const std::exception_ptr& TaskState::ObserveError() {
    _observed = true;
    return _error;
}

TaskBase::TaskBase() = default;
TaskBase::TaskBase(std::shared_ptr<TaskState> state) : _state(std::move(state)) {}
TaskBase::TaskBase(const TaskBase&) = default;
TaskBase& TaskBase::operator=(const TaskBase&) = default;
TaskBase::~TaskBase() = default;

TaskStatus TaskBase::Status() const {
    return _state ? _state->Status() : TaskStatus::Succeeded;
}

void* TaskBase::RawResult() const {
    return _state ? _state->Result() : nullptr;
}

TaskBase TaskBase::CancellableBy(const CancellationToken& ct) const {
    if (IsDone() || !ct.CanBeCancelled()) return *this;
    auto wait = TaskState::Make();
    const CancellationRegistration registration = ct.Register([wait] { wait->Cancel(); });
    // `source` is raw because the callback is stored in that very state, where a shared pointer
    // would form a cycle. The registration lasts while the task is pending. If `ct` came first,
    // Mirror returns before observing, so a later failure can still be logged.
    _state->WhenDone([wait, registration, source = _state.get()] { wait->Mirror(*source); });
    return TaskBase(wait);
}

AwaiterBase::AwaiterBase(const TaskBase& task) : _task(task) {}
AwaiterBase::~AwaiterBase() = default;

bool AwaiterBase::await_ready() const {
    return _task.IsDone();
}

void AwaiterBase::await_suspend(std::coroutine_handle<> flow) {
    GetSystem<Scheduler>().Suspend(flow, _task.State());
}

void AwaiterBase::ThrowIfAborted() const {
    // Settled turns a cancellation into a value, so a looping flow could keep starting new waits
    // while Scheduler::Drain tries to empty its list; the throw unwinds it.
    if (_task.Status() == TaskStatus::Cancelled && Runtime::Current().IsShuttingDown()) throw Cancelled{};
}

void* AwaiterBase::Result() const {
    return _task.State() ? _task.State()->Result() : nullptr;
}

// Locking gives a strong reference, which keeps the owner alive while the flow runs.
PromiseBase::PromiseBase(const Object* owner)
    : _task(TaskState::Make()), _owner(owner ? owner->weak_from_this().lock() : nullptr) {
    _task.State()->isCoroutine = true;
}

PromiseBase::~PromiseBase() = default;

void PromiseBase::unhandled_exception() noexcept {
    _error = std::current_exception();
}

void PromiseBase::Finish(std::coroutine_handle<> flow) noexcept {
    // The frame, and this promise with it, goes before the waiters resume; the owner goes after.
    const auto owner = std::move(_owner);
    // Keeps the state past flow.destroy(), which frees this promise and its `_task`.
    const auto state = _task.State();
    auto value = std::move(_value);
    auto error = std::move(_error);
    flow.destroy();
    if (error)
        state->Fail(std::move(error));
    else
        state->Succeed(std::move(value));
}

OutcomeBase::OutcomeBase(const TaskBase& task) : _task(task) {
    // Taking an Outcome counts as seeing the failure, even if the flow never reads it.
    if (Failed()) _task.State()->ObserveError();
}

std::exception_ptr OutcomeBase::Error() const {
    if (WasCancelled()) return std::make_exception_ptr(Cancelled{});
    return Failed() ? _task.State()->ObserveError() : nullptr;
}

std::string OutcomeBase::Message() const {
    return ExceptionMessage(Error());
}

void OutcomeBase::Rethrow() const {
    if (!Succeeded()) std::rethrow_exception(Error());
}

void OutcomeBase::ThrowIfCancelled() const {
    if (WasCancelled()) throw Cancelled{};
}

} // namespace Engine::Detail
