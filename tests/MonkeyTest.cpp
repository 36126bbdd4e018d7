/*
 * Runs the monkey and the autopilot, each on a driver of its own, the autopilot with the developer
 * panel opened first.
 */
#include "tools/monkey/Monkey.h"

#include "engine/ui/debug/DebugMenu.h"
#include "tools/driver/Autopilot.h"

#include <gtest/gtest.h>

namespace {

TEST(Monkey, FindsNoFaultInAShortRun) {
    Tools::Driver driver({.printLevel = Engine::LogLevel::Error});
    Tools::Monkey(driver, 1).Run(400);
}

TEST(Monkey, AWayOnIsFoundBehindTheDeveloperPanel) {
    Tools::Driver driver({.printLevel = Engine::LogLevel::Error, .development = true});
    Tools::Autopilot(driver).PassScreens();
    driver.TapAt({0.97f, 0.09f});
    // Had the tap missed, the last check would pass with no panel ever in the way.
    ASSERT_TRUE(driver.GetRuntime().Get<Engine::DebugMenu>().IsShown());
    Tools::Autopilot(driver).PlayFlight();
    EXPECT_FALSE(driver.GetRuntime().Get<Engine::DebugMenu>().IsShown());
}

} // namespace
