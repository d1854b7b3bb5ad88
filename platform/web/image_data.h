#pragma once
// Decoded pixels of a downloaded picture: RGBA, 8 bits a channel, top row first. Bytes
// that do not decode give an image marked invalid, which callers may still store.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Texture;

// What a caller accepts before any pixel is decoded.
struct ImageRules {
    static constexpr std::int64_t kMaxPixels = std::int64_t{8192} * 8192;

    bool pngOrJpegOnly = false;  // refuse every other format by its signature
    std::int64_t maxPixels = kMaxPixels;
};

struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
    bool valid = false;

    // Decodes PNG, JPEG, BMP, GIF, TGA and the other forms stb reads, as `rules` allow.
    // The header is read first: a format or a size the rules refuse is never decoded. On
    // failure the image is invalid and `reason` (when given) says why.
    static ImageData Decode(std::span<const std::uint8_t> bytes, std::string* reason = nullptr,
                            const ImageRules& rules = {});
    // "png" or "jpeg" by the file signature; empty for anything else.
    static std::string SignatureFormat(std::span<const std::uint8_t> bytes);

    // A texture of these pixels (rows turned bottom-up as textures keep them), or an
    // invalid one, without a log line, when the image is invalid.
    std::shared_ptr<Texture> ToTexture(std::string name) const;
};

}  // namespace engine
