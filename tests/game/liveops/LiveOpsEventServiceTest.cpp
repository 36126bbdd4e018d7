/*
 * Drives the iteration check of a live event through a test event that counts its starts and
 * finishes, can hold a start open and can make a finish throw. The fixture boots a game whose
 * schedule runs that event daily, builds the event on the game's own services and initializes it;
 * the tests then run checks by hand and compare the saved record with the counters after each
 * pass. The last test uses the real events instead and boots the whole game to the lobby with one
 * schedule entry that cannot be read.
 */
#include "game/liveops/LiveOpsEventService.h"

#include "game/config/IRemoteConfigProvider.h"
#include "game/liveops/piggy/PiggyBankService.h"
#include "game/liveops/tasks/DailyTasksService.h"
#include "tests/support/GameTest.h"

#include <stdexcept>

namespace Vostrelin {

namespace {

struct TestEventConfig {
    int unused = 0;

    void Describe(Fields& f) { f("unused", unused); }
};

struct TestEventData : LiveOpsServiceData {
    void Describe(Fields& f) { LiveOpsServiceData::Describe(f); }
};

/// A live event whose steps the test steers: a start that waits for a gate, and a finish that fails on request.
class TestEvent final : public LiveOpsEventService<TestEventConfig, TestEventData> {
public:
    TestEvent(IRemoteConfigProvider& provider, ScreenService& screens, LiveOpsController& schedule, TimeService& time)
        : LiveOpsEventService("TestEvent", "test_event", provider, screens, schedule, time) {
        // Counts the reports of a pass, not the calls to Check, so a call that is turned away
        // leaves it unchanged.
        OnIterationCheck.Subscribe(this, [this] { ++checks; });
    }

    Task<> Check() { return CheckIterationInternal(); }
    // Needs an iteration to exist at the current time. The fixture's schedule guarantees one, as
    // its one-day windows follow each other without a gap.
    std::string CurrentId() const { return GetCurrentIteration()->IterationId; }

    bool active = true;
    bool finishEarly = false;
    // How many of the coming finishes will throw; each failure takes one off, so 1 means that the
    // next finish fails and the one after it succeeds.
    int failingFinishes = 0;
    // While unset, a start completes at once. Set it before the check: the pass then stays inside
    // the start until the test sets the result.
    std::optional<CompletionSource<>> startGate;
    int checks = 0, starts = 0, finishes = 0;

protected:
    std::string LiveOpsKey() const override { return "test_event"; }
    std::string DebugKey() const override { return "TestEvent"; }
    // With both automatic triggers refused, the passes are those that a test asks for, which the
    // exact counts rely on.
    bool UpdateEachSecond() const override { return false; }
    bool UpdateOnScreenChange() const override { return false; }
    bool IsActive() const override { return active; }
    bool CanStartIterationInternal() const override { return true; }
    bool IsIterationFinished() const override { return finishEarly; }

    Task<> StartIterationInternal() override {
        // Counted before the gate, so a start that is still waiting already shows in the number.
        ++starts;
        return startGate ? startGate->GetTask() : Task<>();
    }

    Task<> FinishIterationInternal() override {
        // A failed finish leaves the finishes count alone. As this is a coroutine, the error
        // reaches the test when the check is awaited.
        if (failingFinishes > 0) {
            --failingFinishes;
            throw std::runtime_error("the finish failed");
        }
        ++finishes;
        co_return;
    }
};

class LiveEventTest : public GameTest {
protected:
    void SetUp() override {
        // Must be set before Boot. The windows begin at midnight UTC and last a day, so skipping
        // 24 hours always lands in another iteration.
        options.remoteConfig["live_ops"] = ParseJson(R"({"events": [{"id": "test_event", "enabled": true,
            "schedule": {"type": "recurring", "dtstart": "2020-01-01T00:00:00Z", "rrule": "FREQ=DAILY", "duration": "P1D"}}]})");
        Boot();
        // Built in place after Boot, because the services it is given exist only in a booted game.
        _event.emplace(Get<IRemoteConfigProvider>(), Get<ScreenService>(), Get<LiveOpsController>(),
                       Get<TimeService>());
        Await(_event->Initialize({}));
    }

    TestEvent& Event() { return *_event; }
    const TestEventData& Record() { return _event->Data(); }

private:
    std::optional<TestEvent> _event;
};

TEST_F(LiveEventTest, AnInactiveEventOnlyReportsItsChecksAndACheckDuringAPassReturnsAtOnce) {
    Event().active = false;
    Await(Event().Check());
    // Exactly one report, so Initialize in SetUp made none of its own.
    EXPECT_EQ(Event().checks, 1);
    EXPECT_EQ(Record().LastIterationId, "");
    EXPECT_EQ(Event().starts, 0);

    Event().active = true;
    Event().startGate.emplace();
    // This pass is parked in the event's start, which is what makes the next Check overlap it.
    const Task<> slow = Event().Check();
    ASSERT_FALSE(slow.IsDone());
    Await(Event().Check());
    EXPECT_EQ(Event().checks, 1) << "the guard turns the second check away unreported";
    EXPECT_EQ(Event().starts, 1);
    EXPECT_EQ(Record().LastIterationId, "") << "saved only once the event's own start is done";

    Event().startGate->TrySetResult();
    Await(slow);
    EXPECT_EQ(Event().checks, 2);
    EXPECT_EQ(Record().LastIterationId, Event().CurrentId());
    EXPECT_TRUE(GameLog().Has("[TestEvent]: Starting Iteration " + Event().CurrentId()));
}

TEST_F(LiveEventTest, AFailedFinishIsTriedAgainAndAFinishedIterationNeverRestartsInItsWindow) {
    Await(Event().Check());
    const std::string first = Event().CurrentId();
    ASSERT_EQ(Record().LastIterationId, first);

    Event().finishEarly = true;
    Event().failingFinishes = 1;
    // The error passes through the check to its caller, and the record keeps the iteration as
    // running, so the next check tries the finish again.
    EXPECT_THROW(Await(Event().Check()), std::runtime_error);
    EXPECT_EQ(Record().LastIterationId, first) << "still running";
    EXPECT_EQ(Record().LastFinishedIterationId, "");

    Await(Event().Check());
    EXPECT_EQ(Event().finishes, 1);
    EXPECT_EQ(Record().LastIterationId, "");
    EXPECT_EQ(Record().LastFinishedIterationId, first);
    EXPECT_TRUE(GameLog().Has("[TestEvent]: Finishing Iteration " + first));
    // The schedule still answers the same window here; the saved finished id is what holds back a
    // second start.
    Await(Event().Check());
    EXPECT_EQ(Event().starts, 1) << "a finished iteration does not start again";

    // Cleared before the day is skipped, so that the new iteration is not due to finish as well.
    Event().finishEarly = false;
    Game().SkipTime(24 * 3600);
    Game().Wait(1);
    Await(Event().Check());
    EXPECT_EQ(Event().starts, 2);
    EXPECT_NE(Record().LastIterationId, first);
    EXPECT_EQ(Record().LastIterationId, Event().CurrentId());
    // Starting the new iteration clears the finished id that blocked the old one.
    EXPECT_EQ(Record().LastFinishedIterationId, "");
}

TEST_F(GameTest, AnEventWhoseEntryCannotBeReadNeverStartsWhileTheGameAndTheOtherEventsGoOn) {
    // Both features are unlocked from the first level, so a missing iteration can be put down to
    // the schedule and not to a lock.
    options.remoteConfig["feature_unlock"] = ParseJson(R"({"features": [
        {"feature": "PiggyBank", "unlock_level": 1, "unlock_after_flights": 0},
        {"feature": "DailyTasks", "unlock_level": 1, "unlock_after_flights": 0}]})");
    options.remoteConfig["live_ops"] = ParseJson(R"({"events": [
        {"id": "piggy_bank", "enabled": true, "schedule": {"type": "recurring", "dtstart": "2020-01-01T00:00:00Z",
         "rrule": "FREQ=YEARLY", "duration": "P7D"}},
        {"id": "daily_tasks", "enabled": true, "schedule": {"type": "recurring", "dtstart": "2020-01-01T06:00:00Z",
         "rrule": "FREQ=DAILY", "duration": "P1D"}}]})");
    LaunchAsReturningPlayer();
    Game().WaitForState("LobbyState", 60);
    Game().WaitFor("StartButton", 60);
    // FREQ=YEARLY is refused by the rule parser. The error ends up in the log and costs this event
    // its iteration, while the daily event beside it starts.
    EXPECT_EQ(Get<PiggyBankService>().Data().LastIterationId, "");
    EXPECT_FALSE(Get<PiggyBankService>().IterationActive());
    EXPECT_NE(Get<DailyTasksService>().Data().LastIterationId, "");
    EXPECT_TRUE(GameLog().Has("Only DAILY, WEEKLY, and MONTHLY are supported."));
}

} // namespace

} // namespace Vostrelin
