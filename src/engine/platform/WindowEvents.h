#pragma once

namespace Engine {

class Window;

/// Hands what the desktop has sent since the last call to the current runtime's `Input` and `Application`.
void PumpWindowEvents(const Window& window);

} // namespace Engine
