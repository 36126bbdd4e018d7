/*
 * Holds the pixel work done in main memory: halving, pasting and writing a PNG. Rows are packed
 * without padding, which the row copies and the stride given to the PNG writer rely on.
 */
#include "engine/render/Bitmap.h"

#include <fmt/format.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <stdexcept>

namespace Engine {

Bitmap::Bitmap(int width, int height, int channels)
    : width(width), height(height), channels(channels), bytes(static_cast<std::size_t>(width) * height * channels) {}

Bitmap Bitmap::Halved() const {
    Bitmap half(std::max(width / 2, 1), std::max(height / 2, 1), channels);
    for (int y = 0; y < half.height; ++y) {
        // The clamps matter for an image one pixel high or wide, whose only row or column is then
        // counted twice.
        const int top = std::min(2 * y, height - 1), bottom = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < half.width; ++x) {
            const int left = std::min(2 * x, width - 1), right = std::min(2 * x + 1, width - 1);
            std::uint8_t* pixel = half.At(x, y);
            for (int channel = 0; channel < channels; ++channel) {
                const int sum = At(left, top)[channel] + At(right, top)[channel] + At(left, bottom)[channel] +
                                At(right, bottom)[channel];
                // Adding 2 rounds to the nearest: a sum of 6 gives 2, where plain division would
                // give 1.
                pixel[channel] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return half;
}

void Bitmap::Paste(const Bitmap& source, int x, int y) {
    const int left = std::max(x, 0);
    const int right = std::min(x + source.width, width);
    // A source 10 wide pasted at x -3 fills columns 0 to 6 from its own column 3 on.
    if (left >= right) return;
    for (int row = std::max(y, 0); row < std::min(y + source.height, height); ++row)
        std::copy_n(source.At(left - x, row - y), (right - left) * channels, At(left, row));
}

void Bitmap::SavePng(const std::filesystem::path& file) const {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    if (!stbi_write_png(file.c_str(), width, height, channels, bytes.data(), width * channels))
        throw std::runtime_error(fmt::format("Cannot write {}", file.string()));
}

} // namespace Engine
