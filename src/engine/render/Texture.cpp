#include "engine/render/Texture.h"

#include <algorithm>
#include <utility>

namespace Engine {

Texture::Texture(Bitmap pixels) : _width(pixels.width), _height(pixels.height), _pixels(std::move(pixels)) {}

std::shared_ptr<Texture> Texture::RenderTarget(int width, int height) {
    auto texture = Deferred(std::max(width, 1), std::max(height, 1), nullptr);
    texture->_isRenderTarget = true;
    return texture;
}

std::shared_ptr<Texture> Texture::Deferred(int width, int height, std::function<Bitmap()> paint) {
    auto texture = std::make_shared<Texture>(Bitmap{});
    texture->_width = width;
    texture->_height = height;
    texture->_paint = std::move(paint);
    return texture;
}

const Bitmap& Texture::Pixels() const {
    if (_paint) _pixels = std::exchange(_paint, nullptr)();
    return _pixels;
}

Bitmap& Texture::EditPixels() {
    Pixels();
    _revision.Advance();
    return _pixels;
}

} // namespace Engine
