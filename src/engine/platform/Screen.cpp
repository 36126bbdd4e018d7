/*
 * Keeps the frame's size, brightness and sleep setting in one system, which the free functions
 * read and write. Nothing here touches a display.
 */
#include "engine/platform/Screen.h"

#include "engine/core/Runtime.h"

#include <algorithm>

namespace Engine::Screen {
namespace {

struct Frame final : System {
    Vector2Int size{540, 960};
    float brightness = 1;
    SleepTimeout sleepTimeout = SleepTimeout::SystemSetting;
};

} // namespace

int Width() {
    return GetSystem<Frame>().size.x;
}
int Height() {
    return GetSystem<Frame>().size.y;
}
Vector2 Size() {
    return GetSystem<Frame>().size;
}
Rect SafeArea() {
    return Rect::FromMinMax({0, 0}, Size());
}

float Brightness() {
    return GetSystem<Frame>().brightness;
}
void SetBrightness(float brightness) {
    GetSystem<Frame>().brightness = std::clamp(brightness, 0.0f, 1.0f);
}

SleepTimeout GetSleepTimeout() {
    return GetSystem<Frame>().sleepTimeout;
}
void SetSleepTimeout(SleepTimeout timeout) {
    GetSystem<Frame>().sleepTimeout = timeout;
}

float Dpi() {
    // The frame stands for a phone's screen, whatever its size on the desk.
    constexpr float PhoneHeightInches = 5;
    // The starting height of 960 gives 192.
    return Size().y / PhoneHeightInches;
}

void SetSize(int width, int height) {
    // At least one pixel each way, so that a division by the height, as in a camera's aspect,
    // never meets zero.
    GetSystem<Frame>().size = {std::max(width, 1), std::max(height, 1)};
}

} // namespace Engine::Screen
