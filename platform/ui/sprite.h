#pragma once
// A picture the UI shows: a rectangle of a texture with a pivot and a pixel density. A sprite
// over a missing or invalid texture, or a rectangle outside it, is invalid (and logged); it
// can still be stored and shown, and has no size.

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/math.h"
#include "platform/ui/texture.h"

namespace engine {

class Sprite {
    struct Token {};

public:
    static constexpr float kPixelsPerUnit = 100.0f;

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = kPixelsPerUnit);
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);
    static std::shared_ptr<Sprite> FromPixels(std::string name, int width, int height,
                                              std::vector<std::uint8_t> rgba);

    Sprite(Token, std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
           bool valid);

    const std::string& Name() const { return name_; }
    bool Valid() const { return valid_; }
    // In texture pixels.
    Vector2 Size() const { return {rect_.width, rect_.height}; }
    Rect TextureRect() const { return rect_; }
    Vector2 Pivot() const { return pivot_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }

private:
    std::string name_;  // the texture's
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_ = kPixelsPerUnit;
    bool valid_ = false;
};

}  // namespace engine
