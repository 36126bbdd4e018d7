#pragma once

#include "game/config/RemoteConfigService.h"
#include "game/device/time/TimeService.h"
#include "game/liveops/LiveOpsController.h"
#include "game/ui/screens/ScreenService.h"

namespace Vostrelin {

/// What every live event saves: the iteration that runs, and the one that finished last.
struct LiveOpsServiceData {
    /// Empty while none runs.
    std::string LastIterationId;
    /// Cleared when the next one starts.
    std::string LastFinishedIterationId;

    void Describe(Fields& f) {
        f("LastIterationId", LastIterationId);
        f("LastFinishedIterationId", LastFinishedIterationId);
    }
};

/// Runs one event of the live-ops calendar through start, restore and finish, and remembers which iteration ran, so
/// that none runs twice. The derived service says when the feature may run and what each step does.
template <class TConfig, class TData>
class LiveOpsEventService : public RemoteConfigService<TConfig, TData> {
    static_assert(std::is_base_of_v<LiveOpsServiceData, TData>);
    using Base = RemoteConfigService<TConfig, TData>;

public:
    Task<> Initialize(CancellationToken ct) override {
        co_await Base::Initialize(ct);
        if (UpdateOnScreenChange())
            _screenService.OnScreenLoaded.Subscribe(this, &LiveOpsEventService::ScreenUpdateHandler);
        if (UpdateEachSecond()) _timeService.OnSecondPassed.Subscribe(this, &LiveOpsEventService::SecondPassedHandler);
    }

    bool HasIteration() const { return !this->Data().LastIterationId.empty(); }
    /// As it was when the iteration was taken: it stays true past the window's end until a check finishes it.
    bool IterationActive() const { return _currentEventIteration && _currentEventIteration->IsActiveNow; }
    /// Ask `IterationActive` first. May be negative.
    TimeSpan TimeUntilEnd() const {
        return _currentEventIteration ? _currentEventIteration->EndDateUtc - Now() : TimeSpan::Zero();
    }

    /// Raised at the end of every check that the re-entry guard let through.
    Event<> OnIterationCheck;

protected:
    LiveOpsEventService(std::string prefsKey, std::string configKey, IRemoteConfigProvider& remoteConfigProvider,
                        ScreenService& screenService, LiveOpsController& liveOpsController, TimeService& timeService)
        : Base(std::move(prefsKey), std::move(configKey), remoteConfigProvider), _screenService(screenService),
          _liveOpsController(liveOpsController), _timeService(timeService) {}

    virtual std::string LiveOpsKey() const = 0;
    virtual std::string DebugKey() const = 0;
    virtual bool UpdateEachSecond() const { return true; }
    virtual bool UpdateOnScreenChange() const { return true; }
    virtual DateTime Now() const { return _timeService.GetCurrentTimeUtc(); }
    virtual bool IsActive() const = 0;
    virtual bool CanStartIterationInternal() const = 0;
    virtual bool IsIterationFinished() const = 0;
    virtual bool HasConfiguration() const { return true; }

    virtual Task<> PreCheckIteration() { return {}; }
    virtual Task<> StartIterationInternal() { return {}; }
    virtual Task<> PostStartIterationInternal() { return {}; }
    virtual Task<> RestoreIterationInternal() { return {}; }
    virtual Task<> FinishIterationInternal() { return {}; }
    virtual Task<> PostCheckIterationInternal() { return {}; }

    bool StoredIterationFinishedByTime() const {
        if (!_currentEventIteration) return false;
        const auto current = GetCurrentIteration();
        return !current || !current->IsActiveNow || current->IterationId != _currentEventIteration->IterationId;
    }

    bool CanStartIteration() const {
        const auto current = GetCurrentIteration();
        if (!current || !current->IsActiveNow) return false;
        const TData& data = this->Data();
        if (current->IterationId == data.LastFinishedIterationId || current->IterationId == data.LastIterationId)
            return false;
        return CanStartIterationInternal();
    }

    std::optional<EventIterationInfo> GetCurrentIteration() const {
        return _liveOpsController.GetCurrentIteration(LiveOpsKey(), Now());
    }
    std::optional<EventIterationInfo> GetStoredIteration() const {
        return _liveOpsController.GetIterationById(LiveOpsKey(), this->Data().LastIterationId, Now());
    }

    /// One pass at a time; a trigger that comes during a pass returns at once.
    Task<> CheckIterationInternal() {
        if (_isCheckingIteration) co_return;
        _isCheckingIteration = true;
        const ScopeExit cleared([this] { _isCheckingIteration = false; });
        if (!HasConfiguration() || !IsActive()) {
            OnIterationCheck.Raise();
            co_return;
        }
        co_await PreCheckIteration();
        if (HasIteration()) {
            if (!_hasRestoredIteration) co_await RestoreIteration();
            if (StoredIterationFinishedByTime() || IsIterationFinished()) co_await FinishIteration();
        }
        if (CanStartIteration()) co_await StartIteration();
        co_await PostCheckIterationInternal();
        OnIterationCheck.Raise();
    }

    /// The first check, which the boot waits for: an entry of the schedule that cannot be read fails this check and
    /// keeps the event from starting, but never holds up the boot.
    Task<> CheckIterationAtStartUp() {
        const Outcome<> checked = co_await CheckIterationInternal().Settled();
        if (checked.Failed()) Log::Exception(checked.Error());
    }

    Task<> StartIteration() {
        _currentEventIteration = GetCurrentIteration();
        Log::Info("[{}]: Starting Iteration {}", DebugKey(), _currentEventIteration->IterationId);
        co_await StartIterationInternal();
        TData& data = this->Data();
        data.LastIterationId = _currentEventIteration->IterationId;
        data.LastFinishedIterationId.clear();
        this->Save();
        co_await PostStartIterationInternal();
        _hasRestoredIteration = true;
    }

    Task<> RestoreIteration() {
        Log::Info("[{}]: Restoring Iteration {}", DebugKey(), this->Data().LastIterationId);
        _currentEventIteration = GetStoredIteration();
        co_await RestoreIterationInternal();
        _hasRestoredIteration = true;
    }

    Task<> FinishIteration() {
        Log::Info("[{}]: Finishing Iteration {}", DebugKey(), this->Data().LastIterationId);
        // Marked finished before the event's own finish writes, so that a kill after that write cannot finish the
        // same iteration a second time.
        TData& data = this->Data();
        const std::string finished = data.LastFinishedIterationId;
        data.LastFinishedIterationId = std::exchange(data.LastIterationId, {});
        try {
            co_await FinishIterationInternal();
        } catch (...) {
            // A finish that failed leaves the iteration running, so that the next check finishes it again.
            this->Data().LastIterationId = std::exchange(this->Data().LastFinishedIterationId, finished);
            throw;
        }
        _currentEventIteration.reset();
        this->Save();
    }

    /// For the triggers: the pass runs on its own, and a failure is logged.
    void ScreenUpdateHandler(ScreenView&) { CheckIterationInternal().Forget(); }
    void SecondPassedHandler() { CheckIterationInternal().Forget(); }

    ScreenService& _screenService;
    LiveOpsController& _liveOpsController;
    TimeService& _timeService;

private:
    std::optional<EventIterationInfo> _currentEventIteration;
    bool _hasRestoredIteration = false;
    bool _isCheckingIteration = false;
};

} // namespace Vostrelin
