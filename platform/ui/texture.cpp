/*
 * Makes textures through factories that return an object even on failure: an invalid texture keeps
 * its name but has size 0 x 0 and no bytes. Create and FromPixels share the size check, and
 * FromPixels also checks the byte count.
 */
#include "platform/ui/texture.h"

#include "platform/runtime/log.h"

namespace engine {

namespace {
constexpr int kLargest = 16384;

// Both sides must lie in 1..kLargest, ends included; a failure is logged here, so callers don't
// log it again.
bool SizeOk(const std::string& name, int width, int height) {
    if (width >= 1 && height >= 1 && width <= kLargest && height <= kLargest) return true;
    Log::Error("Texture '" + name + "': " + std::to_string(width) + " x " + std::to_string(height) +
               " is not a usable size; the texture is invalid");
    return false;
}
}  // namespace

// Public so that std::make_shared can reach it; the private Token steers callers to the factories.
Texture::Texture(Token, std::string name, int width, int height, std::vector<std::uint8_t> rgba, bool valid)
    : name_(std::move(name)), width_(width), height_(height), rgba_(std::move(rgba)), valid_(valid) {}

std::shared_ptr<Texture> Texture::Create(std::string name, int width, int height) {
    if (!SizeOk(name, width, height))
        return std::make_shared<Texture>(Token{}, std::move(name), 0, 0, std::vector<std::uint8_t>{}, false);
    // Valid with an empty pixel array, so Valid() alone doesn't promise that Pixels() holds
    // anything.
    return std::make_shared<Texture>(Token{}, std::move(name), width, height, std::vector<std::uint8_t>{},
                                     true);
}

std::shared_ptr<Texture> Texture::Invalid(std::string name) {
    return std::make_shared<Texture>(Token{}, std::move(name), 0, 0, std::vector<std::uint8_t>{}, false);
}

std::shared_ptr<Texture> Texture::FromPixels(std::string name, int width, int height,
                                             std::vector<std::uint8_t> rgba) {
    bool ok = SizeOk(name, width, height);
    // Four bytes a pixel: 2 x 3 needs exactly 24. Testing ok first keeps negative sizes from being
    // converted to unsigned.
    if (ok && rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        Log::Error("Texture '" + name + "': " + std::to_string(rgba.size()) + " bytes do not make " +
                   std::to_string(width) + " x " + std::to_string(height) +
                   " RGBA pixels; the texture is invalid");
        ok = false;
    }
    if (!ok)
        return std::make_shared<Texture>(Token{}, std::move(name), 0, 0, std::vector<std::uint8_t>{}, false);
    return std::make_shared<Texture>(Token{}, std::move(name), width, height, std::move(rgba), true);
}

}  // namespace engine
