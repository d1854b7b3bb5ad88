#pragma once
// How a surface looks: a colour, optionally multiplied with a texture, lit by the level's
// lights unless it is unlit (a muzzle flash, a marker that should read the same everywhere).

#include <memory>
#include <string>

#include "platform/runtime/math.h"
#include "platform/ui/texture.h"

namespace engine {

struct ImageData;

struct Material {
    Color color = Color::White();
    std::shared_ptr<Texture> texture;  // none draws the plain colour
    bool unlit = false;

    // Takes a decoded picture (a downloaded banner, an asset) as the texture. An invalid
    // picture is logged and leaves the material without a texture.
    void SetTexture(const ImageData& image, std::string name);
};

}  // namespace engine
