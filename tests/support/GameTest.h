#pragma once

#include "tools/driver/Driver.h"

#include <gtest/gtest.h>

namespace Vostrelin {

/// The real game, headless, on the virtual clock, with its embedded server and a fresh data folder. An error in the
/// log that the test did not ask about fails it. The tutorials are off unless `options` switches them on.
class GameTest : public testing::Test {
protected:
    GameTest() { options.tutorials = false; }
    ~GameTest() override;

    /// Starts the game and runs it until its services are ready; it enters no state. Set `options` first.
    void Boot();
    /// Starts the game as one who has flown once, so that it is bound for the lobby.
    void LaunchAsReturningPlayer();
    /// The same, run until the lobby takes taps.
    void BootToLobby();
    /// Plays a file of tests/scenarios/steps, such as "fly".
    void PlaySteps(const std::string& name);
    /// Starts the game and runs no frame.
    Tools::Driver& Launch();
    /// Starts the game on the fourth city and flies back, through the chapter map, to visit the first again.
    void LaunchAndRevisitTheFirstCity();

    Tools::Driver& Game() { return _driver.value(); }
    Tools::LogRecorder& GameLog() { return Game().Log(); }

    template <class T>
    T& Get() {
        return Game().Get<T>();
    }

    /// Runs frames until the task ends, and returns its result.
    template <class T>
    T Await(const Task<T>& task, double timeout = Tools::Driver::DefaultTimeout) {
        Game().WaitUntil([&] { return task.IsDone(); }, "a task", timeout);
        return task.Result();
    }

    Tools::DriverOptions options;

private:
    std::optional<Tools::Driver> _driver;
};

} // namespace Vostrelin
