/*
 * Turns a decoded picture into a texture, checking its pixel buffer and reversing the row order on
 * the way.
 */
#include "platform/render/material.h"

#include <cstring>

#include "platform/runtime/log.h"
#include "platform/web/image_data.h"

namespace engine {

void Material::SetTexture(const ImageData& image, std::string name) {
    std::size_t row = static_cast<std::size_t>(image.width) * 4;
    // The sign tests come before the size test because a negative width makes row wrap to a huge
    // value. The exact size, such as 24 bytes for 3 x 2 pixels, keeps the copies below inside the
    // buffer.
    if (!image.valid || image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != row * static_cast<std::size_t>(image.height)) {
        Log::Error("Material: the picture '" + name + "' has no usable pixels; drawn without a texture");
        texture.reset();
        return;
    }
    // Pictures arrive top row first; textures keep the bottom row first.
    std::vector<std::uint8_t> flipped(image.rgba.size());
    for (int y = 0; y < image.height; ++y)
        std::memcpy(flipped.data() + static_cast<std::size_t>(y) * row,
                    image.rgba.data() + static_cast<std::size_t>(image.height - 1 - y) * row, row);
    texture = Texture::FromPixels(std::move(name), image.width, image.height, std::move(flipped));
}

}  // namespace engine
