#include "engine/render/Texture.h"

#include <algorithm>
#include <utility>

namespace Engine {

Texture::Texture(Bitmap pixels)
    : _width(pixels.width), _height(pixels.height), _pixels(std::move(pixels)), _painted(true) {}

std::shared_ptr<Texture> Texture::RenderTarget(int width, int height) {
    auto texture = Deferred(std::max(width, 1), std::max(height, 1), nullptr);
    texture->_isRenderTarget = true;
    return texture;
}

std::shared_ptr<Texture> Texture::Deferred(int width, int height, std::function<Bitmap()> paint) {
    auto texture = std::make_shared<Texture>(Bitmap{});
    texture->_painted = false;
    texture->_width = width;
    texture->_height = height;
    texture->_paint = std::move(paint);
    return texture;
}

const Bitmap& Texture::Pixels() const {
    if (!_painted) {
        _pixels = _paint ? _paint() : Bitmap{};
        _painted = true;
    }
    return _pixels;
}

Bitmap& Texture::EditPixels() {
    Pixels();
    _paint = nullptr;
    _revision.Advance();
    return _pixels;
}

void Texture::ReleasePixels() const {
    if (!_paint || !_painted) return;
    _pixels = Bitmap{};
    _painted = false;
}

} // namespace Engine
