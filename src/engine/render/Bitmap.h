#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Engine {

/// Pixels in main memory, top row first, with straight (not premultiplied) alpha.
struct Bitmap {
    int width = 0;
    int height = 0;
    int channels = 4; ///< 4 for RGBA, 1 for a coverage or distance map
    std::vector<std::uint8_t> bytes;

    Bitmap() = default;
    /// All zero.
    Bitmap(int width, int height, int channels = 4);

    std::uint8_t* At(int x, int y) { return &bytes[(static_cast<std::size_t>(y) * width + x) * channels]; }
    const std::uint8_t* At(int x, int y) const { return &bytes[(static_cast<std::size_t>(y) * width + x) * channels]; }

    /// Half as wide and high, at least 1: each pixel is the mean of the two by two it covers, so a last odd row or
    /// column is dropped.
    Bitmap Halved() const;
    /// Copies `source`, which has the same channels, with its top left at (x, y). What does not fit is cut off.
    void Paste(const Bitmap& source, int x, int y);
    /// Makes the folder if need be. Throws when the file cannot be written.
    void SavePng(const std::filesystem::path& file) const;
};

} // namespace Engine
