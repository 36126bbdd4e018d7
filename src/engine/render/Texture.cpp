#include "engine/render/Texture.h"

#include "engine/core/SideBySide.h"
#include "engine/platform/Allocator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace Engine {
namespace {

/// A deferred texture is painted no smaller than this across, so that it still has a few levels to filter with.
constexpr int SmallestPainted = 32;
/// Painted this much larger than drawn, so that the GPU's filtering of its levels, as with a texture at full size,
/// makes the last step down, rather than the painter's edges.
constexpr float Oversampling = 1.5f;

/// How often `size` can be halved and still cover `pixels` with oversampling, keeping at least `SmallestPainted` on
/// either side.
int HalvingsFor(Vector2Int size, Vector2 pixels) {
    if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y)) return 0;
    const Vector2Int needed =
        glm::max(Vector2Int(glm::ceil(glm::max(pixels, Vector2(0)) * Oversampling)), SmallestPainted);
    int halvings = 0;
    while ((size.x >> (halvings + 1)) >= needed.x && (size.y >> (halvings + 1)) >= needed.y)
        ++halvings;
    return halvings;
}

} // namespace

Texture::Texture(Bitmap pixels)
    : _width(pixels.width), _height(pixels.height), _pixels(std::move(pixels)), _painted(true),
      _paintedSize(_width, _height) {}

std::shared_ptr<Texture> Texture::RenderTarget(int width, int height) {
    auto texture = Deferred(std::max(width, 1), std::max(height, 1), nullptr);
    texture->_isRenderTarget = true;
    return texture;
}

std::shared_ptr<Texture> Texture::Deferred(int width, int height, std::function<Bitmap(Vector2Int size)> paint) {
    auto texture = std::make_shared<Texture>(Bitmap{});
    texture->_painted = false;
    texture->_width = width;
    texture->_height = height;
    texture->_paintedSize = {width, height};
    texture->_paint = std::move(paint);
    return texture;
}

std::shared_ptr<Texture> Texture::Blank(int width, int height, int channels) {
    auto texture = Deferred(width, height, [channels](Vector2Int size) { return Bitmap(size.x, size.y, channels); });
    texture->_blank = true;
    return texture;
}

void Texture::Paste(Bitmap pixels, int x, int y) {
    if (!_blank || mipmaps) throw std::logic_error("Only a blank texture without mipmaps is pasted into");
    if (x < 0 || y < 0 || x + pixels.width > _width || y + pixels.height > _height)
        throw std::out_of_range("A paste must fit in the texture");
    _patches.push_back({std::move(pixels), {x, y}});
}

Vector2Int Texture::SizeToPaint() const {
    const int halvings = _paint ? _halvings.value_or(0) : 0;
    if (_paint) _halvings = halvings;
    _paintedSize = {std::max(_width >> halvings, 1), std::max(_height >> halvings, 1)};
    return _paintedSize;
}

const Bitmap& Texture::Pixels() const {
    if (!_painted) {
        const Vector2Int size = SizeToPaint();
        _pixels = _paint ? _paint(size) : Bitmap{};
        _painted = true;
    }
    return _pixels;
}

void Texture::PaintAhead(std::span<const Texture* const> textures) {
    std::vector<const Texture*> due;
    for (const Texture* texture : textures)
        if (texture && texture->_paint && !texture->_blank && !texture->_painted && !texture->_released &&
            std::ranges::find(due, texture) == due.end())
            due.push_back(texture);
    // One is painted as quickly where it is drawn, and so are all outside a load (`Allocator::MapsLargeBlocks`).
    if (due.size() < 2 || !Allocator::MapsLargeBlocks()) return;
    std::vector<Vector2Int> sizes;
    for (const Texture* texture : due)
        sizes.push_back(texture->SizeToPaint());
    std::vector<Bitmap> painted(due.size());
    SideBySide(due.size(), [&](std::size_t index, std::size_t) { painted[index] = due[index]->_paint(sizes[index]); });
    for (std::size_t index = 0; index < due.size(); ++index) {
        due[index]->_pixels = std::move(painted[index]);
        due[index]->_painted = true;
    }
}

Bitmap& Texture::EditPixels() {
    if (_paint && _halvings.value_or(0) > 0) {
        // Edits are made to the whole picture.
        _halvings = 0;
        _pixels = Bitmap{};
        _painted = false;
    }
    Pixels();
    _paint = nullptr;
    _revision.Advance();
    return _pixels;
}

void Texture::ReleasePixels() const {
    if (!_paint || !_painted) return;
    _pixels = Bitmap{};
    _painted = false;
    _released = true;
}

void Texture::DrawnAcross(Vector2 pixels) const {
    if (!_paint || _blank) return;
    const int halvings = HalvingsFor({_width, _height}, pixels);
    if (_halvings && *_halvings <= halvings) return;
    if (_halvings) {
        // Painted too small for this draw: paint it again, larger.
        _pixels = Bitmap{};
        _painted = false;
        _released = false;
        _revision.Advance();
    }
    _halvings = halvings;
}

} // namespace Engine
