/*
 * Plays one animator controller on two models, firing a chain of triggers and checking after each
 * both the state reached and that the tail is still turning.
 */
#include "engine/animation/Animator.h"
#include "tests/support/EngineTest.h"

namespace Engine {
namespace {

using PigRigTest = EngineTest;

TEST_F(PigRigTest, EveryMoodSettlesInALivelyLoop) {
    const std::string idle = "Arm_Pig_Idle_Grunt";
    // Order matters: one animator per model takes these in turn, so each trigger starts from the
    // state the row before left.
    const std::pair<std::string, std::string> moods[] = {
        {"OnPull", "Ready"},   {"OnPullStart", "Pull"}, {"ShootReverse", "Ready"},  {"Fly", "Blend Tree"},
        {"Eat", "Blend Tree"}, {"Fall", "Dizzy"},       {"SitHold", "SitHold"},     {"RotateLeft", idle},
        {"EatFood3", idle},    {"Full", "PigFull"},     {"Lie", "Arm_Pig_LieLong"}, {"GetUp", idle},
    };
    for (const std::string model : {"pig", "goat"}) {
        const auto node = Spawn(R"({"Animator": {"controller": "clips/pig/controller"}, "model": ")" + model + "\"}");
        auto& animator = node->Require<Animator>();
        const auto tail = node->FindDescendant("tail");
        for (const auto& [trigger, state] : moods) {
            animator.SetTrigger(trigger);
            runtime.RunFor(1.5);
            EXPECT_EQ(animator.CurrentState().name, state) << trigger;
            // A state that has run out and holds its last pose would pass the name check, but
            // leaves this rotation unchanged 0.05 seconds later.
            const Quaternion before = tail->LocalRotation();
            runtime.RunFor(0.05);
            EXPECT_NE(tail->LocalRotation(), before) << trigger;
        }
        node->Destroy();
    }
}

} // namespace
} // namespace Engine
