#include "platform/web/image_data.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstring>

namespace engine {
namespace {
// A tiny file may claim a huge picture; refuse what would take more than 256 MiB.
constexpr std::int64_t kMaxPixels = std::int64_t{8192} * 8192;

ImageData Fail(std::string* reason, std::string why) {
    if (reason) *reason = std::move(why);
    return {};
}
}  // namespace

ImageData ImageData::Decode(std::span<const std::uint8_t> bytes, std::string* reason) {
    if (bytes.empty()) return Fail(reason, "no bytes");
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return Fail(reason, "too many bytes");
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels))
        return Fail(reason, stbi_failure_reason() ? stbi_failure_reason() : "unknown format");
    if (w <= 0 || h <= 0 || std::int64_t{w} * h > kMaxPixels)
        return Fail(reason, "picture too large (" + std::to_string(w) + "x" + std::to_string(h) + ")");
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

}  // namespace engine
