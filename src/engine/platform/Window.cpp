/*
 * Opens an SDL window with an OpenGL ES 3 context, on the desktop or through the offscreen driver,
 * and converts between window coordinates, drawable pixels and the frame centred among those
 * pixels. The constructor starts video first, since the driver it gets decides whether the asked
 * size is fitted to the desktop; attributes, window, context and swap interval follow in that
 * order. The frame is worked out anew from the current drawable size at each call, so a resize
 * needs no handler here.
 */
#include "engine/platform/Window.h"

#include "engine/core/Strings.h"
#include "engine/platform/Allocator.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#endif

namespace Engine {
namespace {

constexpr std::string_view OffscreenDriver = "offscreen";
constexpr Vector2Int MinimumSize{180, 320};
/// The desktop's box breaks lines only where the text does, and a long line runs off a small screen.
constexpr int MessageBoxColumns = 72;

/// Video, once started, stays so for the life of the process: loading a driver is slow, and unloading one leaks.
bool StartVideo(bool preferOffscreen) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    Allocator::SetLoading(true);
#if __has_feature(address_sanitizer)
    // Lives to the end of the function, so it covers both attempts to start video.
    const __lsan::ScopedDisabler desktopBusLeaks;
#endif
    const bool hasDisplay = SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, preferOffscreen || !hasDisplay ? OffscreenDriver.data() : "");
    // The library turns an interrupt or a termination into a quit event, which only a host that reads the window's
    // events hears. A hidden window's host reads none, so those signals keep their own way of ending the process.
    if (preferOffscreen) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    // The override priority also beats a driver named in the environment, which a plain hint would
    // not.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, OffscreenDriver.data(), SDL_HINT_OVERRIDE);
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

/// Shrinks a window that would not fit on the desktop, keeping its shape.
Vector2Int FitToDesktop(Vector2Int size) {
    constexpr int TitleBarAllowance = 48;
    SDL_Rect desktop;
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0 || size.y <= desktop.h) return size;
    // On a desktop with 900 usable rows, 540 by 960 becomes 479 by 852. The width is multiplied
    // before it is divided, or the whole-number ratio would be lost.
    const int height = std::max(desktop.h - TitleBarAllowance, MinimumSize.y);
    return {size.x * height / size.y, height};
}

} // namespace

Window::Window(const Options& options) {
    if (!StartVideo(options.hidden)) throw std::runtime_error(fmt::format("Cannot start video: {}", SDL_GetError()));
    // SDL reads these attributes when it creates the window and its context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
        SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_LoadLibrary(nullptr); // Or the driver would go with the last window.

    const Vector2Int asked{options.width, options.height};
    // Asks the driver, not the options: a window meant to be seen may still have ended up off
    // screen, where no desktop limits it.
    const Vector2Int size = IsOnScreen() ? FitToDesktop(asked) : asked;
    const Uint32 flags =
        SDL_WINDOW_OPENGL | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    _window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (_window) _context = SDL_GL_CreateContext(_window);
    // Covers both failures, since without a window the context stays null.
    if (!_context) {
        // Copied before the cleanup, whose own SDL calls may replace the error text.
        const std::string reason = SDL_GetError();
        // A constructor that throws gets no destructor call, so what was opened is released here.
        Close();
        throw std::runtime_error(fmt::format("Cannot open an OpenGL ES 3 window: {}", reason));
    }
    if (!options.hidden) SDL_SetWindowMinimumSize(_window, MinimumSize.x, MinimumSize.y);
    SetVerticalSync(options.verticalSync ? 1 : 0);
}

Window::~Window() {
    Close();
}

void Window::Close() {
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
}

void Window::ShowError(const std::string& message) {
    fmt::print(stderr, "snoutly: {}\n", message);
    const bool hasDisplay = SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY");
    // Video that already runs off screen also counts as started, so the driver is checked too, or
    // the box would open where no one sees it.
    if (hasDisplay && StartVideo(false) && SDL_GetCurrentVideoDriver() != OffscreenDriver)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Snoutly cannot go on",
                                 Strings::WrapLines(message, MessageBoxColumns).c_str(), nullptr);
}

FrameArea Window::FitFrame(int width, int height) {
    // A window of 1920 by 1080 gives a frame of 810 by 1080 at x 555; one of 900 by 2400 gives 900
    // by 2100 at y 150. The lower bound of 1 keeps the area from being empty.
    const int frameWidth = std::max(std::min(width, height * 3 / 4), 1);
    const int frameHeight = std::max(std::min(height, width * 21 / 9), 1);
    return {(width - frameWidth) / 2, (height - frameHeight) / 2, frameWidth, frameHeight};
}

Vector2Int Window::PixelSize() const {
    Vector2Int size;
    SDL_GL_GetDrawableSize(_window, &size.x, &size.y);
    return size;
}

FrameArea Window::Frame() const {
    const Vector2Int size = PixelSize();
    return FitFrame(size.x, size.y);
}

Vector2 Window::Size() const {
    Vector2Int size;
    SDL_GetWindowSize(_window, &size.x, &size.y);
    return size;
}

Vector2 Window::ToFrame(Vector2 windowPoint) const {
    const FrameArea frame = Frame();
    // Going through shares of the window bridges the two scales. With 540 by 960 units over 1080
    // by 1920 pixels, the point (135, 240) is a quarter across and down, and becomes (270, 1440)
    // from the bottom left. Points outside the frame are not clamped.
    const Vector2 share = windowPoint / Size();
    return Vector2(share.x, 1 - share.y) * Vector2(PixelSize()) - Vector2(frame.x, frame.y);
}

bool Window::IsOnScreen() const {
    return SDL_GetCurrentVideoDriver() != OffscreenDriver;
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(_window, _context);
}

void Window::SetVerticalSync(int refreshes) {
    refreshes = std::max(refreshes, 0);
    // The field starts at -1, which no clamped count equals, so the first call always reaches the
    // driver. A refused interval is remembered too, and is not asked for again until the value
    // changes.
    if (std::exchange(_verticalSync, refreshes) == refreshes) return;
    if (SDL_GL_SetSwapInterval(refreshes) != 0) SDL_ClearError();
}

void Window::SetSleepAllowed(bool allowed) {
    // An empty optional equals neither value, so the first call is always applied.
    if (std::exchange(_sleepAllowed, allowed) == allowed) return;
    allowed ? SDL_EnableScreenSaver() : SDL_DisableScreenSaver();
}

float Window::RefreshRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(_window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return static_cast<float>(mode.refresh_rate);
}

void Window::Present() {
    SDL_GL_SwapWindow(_window);
}

} // namespace Engine
