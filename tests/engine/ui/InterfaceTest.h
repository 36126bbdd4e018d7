#pragma once

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiRect.h"
#include "tests/support/EngineTest.h"

namespace Engine {

/// A canvas on a 540 by 960 screen, where a canvas unit is half a pixel, and a finger to touch it with.
class InterfaceTest : public EngineTest {
protected:
    /// Adds a template to the canvas and runs a frame.
    Ref<Node> Show(std::string_view json) {
        const Ref<Node> node = Spawn(json, canvas);
        runtime.RunFrame();
        return node;
    }

    template <class T = UiRect>
    T& Find(std::string_view name) const {
        return canvas->FindDescendant(name)->Require<T>();
    }

    /// Left, top, width and height in canvas units, from the canvas's top left.
    Vector4 Place(std::string_view name) const {
        const auto corners = Find(name).WorldCorners();
        const Vector4 pixels(corners[1].x, Screen::Size().y - corners[1].y, Vector2(corners[2] - corners[0]));
        return glm::round(pixels / canvas->LocalScale().x);
    }

    void Press(Vector2 point) {
        Input::SendPointerDown(0, point);
        runtime.RunFrame();
    }
    void MoveTo(Vector2 point) {
        Input::SendPointerMove(0, point);
        runtime.RunFrame();
    }
    void Release() {
        Input::SendPointerUp(0, Input::PointerPosition());
        runtime.RunFrame();
    }
    void Tap(Vector2 point) {
        Press(point);
        Release();
    }
    void Tap(std::string_view name) { Tap(Find(name).ScreenCenter()); }

    Ref<Node> canvas = Spawn(R"({"Canvas": {}})");
};

} // namespace Engine
