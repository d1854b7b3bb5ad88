/*
 * Copies the back buffer into a top-down, opaque RGBA picture and writes such a picture to disk.
 * ReadBackBuffer needs a current GL context; an empty size yields an empty Pixels, which WritePng
 * then refuses.
 */
#include "platform/render/screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include "platform/runtime/log.h"

namespace engine {

std::uint32_t Pixels::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Widened before multiplying, so a large picture does not overflow int.
    std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    // Red lands in the highest byte and alpha in the lowest: 255, 128, 0, 255 gives 0xFF8000FF.
    return (std::uint32_t{rgba[i]} << 24) | (std::uint32_t{rgba[i + 1]} << 16) |
           (std::uint32_t{rgba[i + 2]} << 8) | rgba[i + 3];
}

Pixels Screenshot::ReadBackBuffer(int width, int height) {
    Pixels p;
    if (width <= 0 || height <= 0) return p;
    p.width = width;
    p.height = height;
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                       4);
    glReadBuffer(GL_BACK);
    // Rows must arrive without padding, as the copy below steps by exactly width * 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    p.rgba.resize(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // GL delivers the bottom row first, so with height 3 the top row, y 0, is copied from row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(
            bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)),
            row, p.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    // The window has no use for alpha; a PNG viewer would show the blend as holes.
    for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
    return p;
}

bool Screenshot::WritePng(const std::string& file, const Pixels& pixels) {
    if (pixels.width <= 0 || pixels.rgba.empty()) {
        Log::Error("Screenshot: there is no frame to write to " + file);
        return false;
    }
    if (!stbi_write_png(file.c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4)) {
        Log::Error("Screenshot: cannot write " + file);
        return false;
    }
    return true;
}

}  // namespace engine
