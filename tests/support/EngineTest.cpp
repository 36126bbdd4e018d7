/*
 * Ties a test's runtime to its log recorder: destruction shuts the runtime down before it reads
 * the unclaimed errors, so those logged during shutdown count too.
 */
#include "tests/support/EngineTest.h"

namespace Engine {

EngineTest::EngineTest(RuntimeOptions options) : runtime(std::move(options)) {
    log.Listen(runtime);
}

EngineTest::~EngineTest() {
    runtime.Shutdown();
    for (const std::string& error : log.UnclaimedErrors())
        ADD_FAILURE() << "Unexpected error in the log: " << error;
}

Ref<Node> EngineTest::Spawn(std::string_view json, Ref<Node> parent) {
    return Instantiate(Template::FromJson(ParseJson(json)), parent);
}

} // namespace Engine
