#pragma once
// Decoded pixels of a downloaded picture: RGBA, 8 bits a channel, top row first. Bytes
// that do not decode give an image marked invalid, which callers may still store.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
    bool valid = false;

    // Decodes PNG, JPEG, BMP, GIF, TGA and the other forms stb reads. On failure the image
    // is invalid and `reason` (when given) says why.
    static ImageData Decode(std::span<const std::uint8_t> bytes, std::string* reason = nullptr);
};

}  // namespace engine
