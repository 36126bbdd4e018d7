#pragma once

#include "engine/core/Math.h"

#include <optional>
#include <string>

struct SDL_Window;

namespace Engine {

/// The part of a window that shows the game, in pixels from the bottom left.
struct FrameArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const FrameArea&) const = default;
};

/// A desktop window with an OpenGL ES 3 context. Without a display it exists off screen, and can still be drawn to.
class Window {
public:
    struct Options {
        std::string title = "Snoutly";
        int width = 540;
        int height = 960;
        bool hidden = false; ///< only for taking pictures: needs no display
        bool verticalSync = true;
    };

    /// Throws when there is no way to draw.
    explicit Window(const Options& options);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    /// Tells the player of a fault in a box of the desktop's own, which needs no window of the game's, and prints it
    /// too. Without a display it only prints.
    static void ShowError(const std::string& message);

    /// The largest centred area between 9:21 and 3:4 that fits a window of that many pixels.
    static FrameArea FitFrame(int width, int height);
    FrameArea Frame() const;
    Vector2Int PixelSize() const;
    /// From the window's own coordinates, as in mouse events, to frame pixels from the bottom left.
    Vector2 ToFrame(Vector2 windowPoint) const;
    /// In the window's own coordinates, which on a dense display are fewer than its pixels.
    Vector2 Size() const;

    /// False when there was no display to open it on.
    bool IsOnScreen() const;
    void MakeCurrent();
    /// How many of the display's refreshes each presented frame waits for; 0 presents at once. Drivers that cannot
    /// wait keep presenting at once.
    void SetVerticalSync(int refreshes);
    /// Whether the desktop may blank the display and sleep while the game runs untouched.
    void SetSleepAllowed(bool allowed);
    /// Shows what has been drawn; the caller waits first for the drawing to be done.
    void Present();
    /// Of the display the window is on, in hertz; 0 when it is not known.
    float RefreshRate() const;
    SDL_Window* Handle() const { return _window; }

private:
    void Close();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    int _verticalSync = -1;
    std::optional<bool> _sleepAllowed;
};

} // namespace Engine
