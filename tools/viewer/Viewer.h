#pragma once

#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"

#include <optional>
#include <string>

namespace Tools {

struct ViewRequest {
    std::string path;                       ///< of a document or folder in the content
    std::optional<Engine::Vector2Int> size; ///< of each single picture
    std::string clip;                       ///< a clip, or a folder of them, to play on the model
    float seconds = 0.5f;                   ///< how long it runs before the picture is taken
    std::optional<Engine::Vector3> from;    ///< moves a scene's camera
    std::optional<Engine::Vector3> angles;  ///< turns it; for a model, the one side to show
};

/// Draws what the path names, in the way that suits its kind, using the current runtime.
Engine::Bitmap DrawContent(const ViewRequest& request);

} // namespace Tools
