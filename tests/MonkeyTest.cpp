#include "tools/monkey/Monkey.h"

#include <gtest/gtest.h>

namespace {

TEST(Monkey, FindsNoFaultInAShortRun) {
    Tools::Driver driver({.printLevel = Engine::LogLevel::Error});
    Tools::Monkey(driver, 1).Run(400);
}

} // namespace
