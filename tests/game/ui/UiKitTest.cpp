#include "engine/platform/Input.h"
#include "engine/ui/UiRect.h"
#include "game/ui/widgets/ExtendedButton.h"
#include "tests/support/EngineTest.h"

namespace Vostrelin {
namespace {

class UiKit : public EngineTest {
protected:
    Ref<Node> OnCanvas(std::string_view json) {
        const Ref<Node> node = Spawn(json, _canvas);
        runtime.RunFor(0.05);
        return node;
    }
    static Vector2 CentreOf(Node& node) { return UiRect::Of(node).ScreenCenter(); }

private:
    Ref<Node> _canvas = Spawn(R"({"Canvas":{}})");
};

TEST_F(UiKit, AButtonPlaysTheAnimationOfEachStateItEnters) {
    int buttons = 0;
    const auto button = [&](std::string_view pressedOnClick) {
        const int x = -300 + 300 * buttons++;
        return OnCanvas(
            fmt::format(R"({{"UiRect":{{"size":200,"pos":[{},0]}},"Image":{{}},"ExtendedButton":{{}},"ClipPlayer":{{}},
            "ExtendedButtonAnimator":{{"_useOnClickWithPressed":{},
              "_pressed":{{"type":"ScaleAnimation","_duration":0.2,"_forwardScale":1.5}},
              "_disabled":{{"type":"ScaleAnimation","_duration":0.2,"_forwardScale":0.5}}}}}})",
                        x, pressedOnClick));
    };
    const auto scale = [](const Ref<Node>& node) { return node->LocalScale().x; };

    // A click plays the pressed animation once it is released over the button.
    const Ref<Node> clicked = button("true");
    Input::SendPointerDown(0, CentreOf(*clicked));
    runtime.RunFor(0.3);
    EXPECT_EQ(scale(clicked), 1) << "not while the finger is down";
    Input::SendPointerUp(0, CentreOf(*clicked));
    runtime.RunFor(0.3);
    EXPECT_NEAR(scale(clicked), 1.5f, 1e-3f);

    // A press dragged off plays nothing; with presses followed, the finger going down plays it.
    const Ref<Node> dragged = button("true");
    Input::SendPointerDown(0, CentreOf(*dragged));
    runtime.RunFor(0.05);
    Input::SendPointerMove(0, CentreOf(*dragged) + Vector2(2000, 0));
    runtime.RunFor(0.05);
    Input::SendPointerUp(0, CentreOf(*dragged) + Vector2(2000, 0));
    runtime.RunFor(0.3);
    EXPECT_EQ(scale(dragged), 1);
    const Ref<Node> pressed = button("false");
    Input::SendPointerDown(0, CentreOf(*pressed));
    runtime.RunFor(0.3);
    EXPECT_NEAR(scale(pressed), 1.5f, 1e-3f);
    Input::SendPointerUp(0, CentreOf(*pressed));

    // Locking it plays the disabled one; the normal state has none, and entering it changes nothing.
    pressed->Require<ExtendedButton>().SetInteractable(false);
    runtime.RunFor(0.3);
    EXPECT_NEAR(scale(pressed), 0.5f, 1e-3f);
    pressed->Require<ExtendedButton>().SetInteractable(true);
    runtime.RunFor(0.3);
    EXPECT_NEAR(scale(pressed), 0.5f, 1e-3f);
}

} // namespace
} // namespace Vostrelin
