/*
 * Builds sprites through Create, which checks the texture, the rectangle and the pixel density in
 * that order and reports the first problem. A failed check still yields a non-null sprite, marked
 * invalid. The shorter factories work out their arguments and end in the same checks.
 */
#include "platform/ui/sprite.h"

#include <cmath>

#include "platform/runtime/log.h"

namespace engine {

// Members initialise in declaration order, name_ before texture_, so the name is read before the
// texture is moved away. An invalid sprite gets an empty rectangle and the default density,
// whatever was passed.
Sprite::Sprite(Token, std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
               bool valid)
    : name_(texture ? texture->Name() : std::string()),
      texture_(std::move(texture)),
      rect_(valid ? rect : Rect{}),
      pivot_(pivot),
      pixelsPerUnit_(valid ? pixelsPerUnit : kPixelsPerUnit),
      valid_(valid) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    std::string problem;
    // The comparisons below are negated so that NaN fails them too. The far edge counts as well: x
    // 60 with width 50 is refused on a texture 100 wide.
    if (!texture || !texture->Valid()) {
        problem = "the texture is missing or invalid";
    } else if (!(rect.width > 0) || !(rect.height > 0) || !(rect.x >= 0) || !(rect.y >= 0) ||
               rect.x + rect.width > static_cast<float>(texture->Width()) ||
               rect.y + rect.height > static_cast<float>(texture->Height())) {
        problem = "the rectangle lies outside the " + std::to_string(texture->Width()) + " x " +
                  std::to_string(texture->Height()) + " texture";
    } else if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) {
        problem = "pixels per unit must be positive";
    }
    if (!problem.empty()) {
        Log::Error("Sprite '" + (texture ? texture->Name() : std::string("?")) + "': " + problem +
                   "; the sprite is invalid");
        // The texture is kept, so an invalid sprite still carries its name.
        return std::make_shared<Sprite>(Token{}, std::move(texture), Rect{}, pivot, pixelsPerUnit, false);
    }
    return std::make_shared<Sprite>(Token{}, std::move(texture), rect, pivot, pixelsPerUnit, true);
}

// The size is read before the texture is moved. A null texture passes an empty rectangle on, and
// the other Create reports it.
std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    Rect whole = texture
                     ? Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())}
                     : Rect{};
    return Create(std::move(texture), whole);
}

// Bad pixels come back as an invalid texture, not null, which Create then turns into an invalid
// sprite.
std::shared_ptr<Sprite> Sprite::FromPixels(std::string name, int width, int height,
                                           std::vector<std::uint8_t> rgba) {
    return Create(Texture::FromPixels(std::move(name), width, height, std::move(rgba)));
}

}  // namespace engine
