/*
 * Turns the bytes of an encoded picture into RGBA pixels through stb_image, and those pixels into
 * a texture. Decode applies cheap checks first: byte count, signature, the size claimed by a PNG
 * or JPEG header, then the size stb reports; only then are pixels decoded. Each failure goes
 * through Fail, which yields an image with valid false, and ToTexture turns such an image into an
 * invalid texture.
 */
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
// Does no bounds check; callers make sure that at + bytes lies within the span.
std::uint32_t BigEndian(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

// The size a PNG or JPEG header claims, read without decoding; false when the header is
// not there.
bool HeaderSize(std::span<const std::uint8_t> b, const std::string& format, std::int64_t& w,
                std::int64_t& h) {
    if (format == "png") {
        // Width and height end at byte 24: 8 of signature, 4 of chunk length, 4 of chunk type,
        // then two 4-byte numbers.
        if (b.size() < 24 || BigEndian(b, 12, 4) != 0x49484452) return false;  // "IHDR" comes first
        w = BigEndian(b, 16, 4);
        h = BigEndian(b, 20, 4);
        return true;
    }
    // JPEG: walk the marker segments to the first start-of-frame.
    std::size_t i = 2;
    while (i + 4 <= b.size()) {
        if (b[i] != 0xFF) return false;
        const std::uint8_t marker = b[i + 1];
        // Extra 0xFF bytes may pad the space before a marker, so step one byte and look again.
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        if ((marker >= 0xD0 && marker <= 0xD8) || marker == 0x01) {  // markers without a length
            i += 2;
            continue;
        }
        // C4, C8 and CC fall inside the frame range but do not start a frame, so they are skipped
        // by length like other segments.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Marker, length and precision take 5 bytes, then come height and width with 2 each,
            // height first.
            if (i + 9 > b.size()) return false;
            h = BigEndian(b, i + 5, 2);
            w = BigEndian(b, i + 7, 2);
            return true;
        }
        // The stored length counts its own two bytes but not the marker: a length of 16 moves i by
        // 18. Even a length of 0 moves it by 2, so the loop always ends.
        i += 2 + BigEndian(b, i + 2, 2);
    }
    return false;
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
    // stb takes the length as an int, so a larger count would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return Fail(reason, "too many bytes");
    const std::string format = SignatureFormat(bytes);
    if (rules.pngOrJpegOnly && format.empty()) return Fail(reason, "neither a PNG nor a JPEG");
    // A caller can lower the limit but not raise it above kMaxPixels.
    const std::int64_t cap = std::min(rules.maxPixels, ImageRules::kMaxPixels);
    auto tooLarge = [&](std::int64_t w, std::int64_t h) {
        return Fail(reason, "picture too large (" + std::to_string(w) + "x" + std::to_string(h) +
                                ", at most " + std::to_string(cap) + " pixels)");
    };
    // A tiny file may claim a huge picture: its own header is read before any decoder runs.
    if (std::int64_t hw = 0, hh = 0; !format.empty()) {
        if (!HeaderSize(bytes, format, hw, hh)) return Fail(reason, "broken " + format + " header");
        if (hw <= 0 || hh <= 0 || hw * hh > cap) return tooLarge(hw, hh);
    }
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels))
        return Fail(reason, stbi_failure_reason() ? stbi_failure_reason() : "unknown format");
    // For formats without a recognised signature this is the first size check. The product is
    // taken in 64 bits because two ints can overflow 32.
    if (w <= 0 || h <= 0 || std::int64_t{w} * h > cap) return tooLarge(w, h);
    // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count
    // and is not used further.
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
    // Row y lands at height - 1 - y: with 3 rows, row 0 goes to 2 and row 1 stays.
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped.data() + static_cast<std::size_t>(height - 1 - y) * row,
                    rgba.data() + static_cast<std::size_t>(y) * row, row);
    return Texture::FromPixels(std::move(name), width, height, std::move(flipped));
}

}  // namespace engine
