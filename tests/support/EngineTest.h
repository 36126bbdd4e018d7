#pragma once

#include "engine/async/Task.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Template.h"
#include "tools/driver/LogRecorder.h"

#include <gtest/gtest.h>

namespace Engine {

/// A bare runtime on the virtual clock. An error in the log that the test did not claim fails it.
class EngineTest : public testing::Test {
protected:
    explicit EngineTest(RuntimeOptions options = {});
    ~EngineTest() override;

    /// Instantiates a template written in place.
    static Ref<Node> Spawn(std::string_view json, Ref<Node> parent = {});

    /// Runs frames until the task ends, and returns its result.
    template <class T>
    T Await(const Task<T>& task, double timeoutSeconds = 30) {
        runtime.RunUntil([&] { return task.IsDone(); }, timeoutSeconds);
        return task.Result();
    }

    Tools::LogRecorder log;
    Runtime runtime;
};

} // namespace Engine
