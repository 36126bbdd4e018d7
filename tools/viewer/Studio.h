#pragma once

#include "engine/render/Bitmap.h"
#include "engine/scene/Node.h"

#include <span>

namespace Tools {

/// Pictures of one size, laid out in rows.
Engine::Bitmap Sheet(std::span<const Engine::Bitmap> tiles, int columns);

/// A floor, a sun and a camera, for looking at one thing at a time.
class Studio {
public:
    explicit Studio(Engine::Vector2Int size);
    Studio(const Studio&) = delete;
    Studio& operator=(const Studio&) = delete;
    ~Studio();

    /// Points the camera at the subject along those angles, and puts the floor under it.
    void Frame(const Engine::Node& subject, Engine::Vector3 angles, float margin);
    Engine::Bitmap Shoot(const std::string& caption);

private:
    Engine::Vector2Int _size;
    Engine::Ref<Engine::Node> _root;
};

} // namespace Tools
