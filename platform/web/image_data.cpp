#include "platform/web/image_data.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/ui/texture.h"

namespace engine {
namespace {
ImageData Fail(std::string* reason, std::string why) {
    if (reason) *reason = std::move(why);
    return {};
}
}  // namespace

std::string ImageData::SignatureFormat(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= sizeof kPng && std::memcmp(bytes.data(), kPng, sizeof kPng) == 0) return "png";
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return "jpeg";
    return {};
}

ImageData ImageData::Decode(std::span<const std::uint8_t> bytes, std::string* reason,
                            const ImageRules& rules) {
    if (bytes.empty()) return Fail(reason, "no bytes");
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return Fail(reason, "too many bytes");
    if (rules.pngOrJpegOnly && SignatureFormat(bytes).empty())
        return Fail(reason, "neither a PNG nor a JPEG");
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // Reads the header only; a tiny file may claim a huge picture.
    if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels))
        return Fail(reason, stbi_failure_reason() ? stbi_failure_reason() : "unknown format");
    const std::int64_t cap = std::min(rules.maxPixels, ImageRules::kMaxPixels);
    if (w <= 0 || h <= 0 || std::int64_t{w} * h > cap)
        return Fail(reason, "picture too large (" + std::to_string(w) + "x" + std::to_string(h) +
                                ", at most " + std::to_string(cap) + " pixels)");
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4);
    if (!pixels) return Fail(reason, stbi_failure_reason() ? stbi_failure_reason() : "corrupt data");
    ImageData image;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    std::memcpy(image.rgba.data(), pixels, image.rgba.size());
    stbi_image_free(pixels);
    image.valid = true;
    return image;
}

std::shared_ptr<Texture> ImageData::ToTexture(std::string name) const {
    if (!valid) return Texture::Invalid(std::move(name));
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(rgba.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped.data() + static_cast<std::size_t>(height - 1 - y) * row,
                    rgba.data() + static_cast<std::size_t>(y) * row, row);
    return Texture::FromPixels(std::move(name), width, height, std::move(flipped));
}

}  // namespace engine
