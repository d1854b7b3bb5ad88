#pragma once
// A picture: its name, its size and, when it came from pixels, its RGBA bytes (8 bits a
// channel, rows from the bottom up). A texture made only with a size is a placeholder with
// no pixels. Bad sizes or pixel counts give an invalid texture, logged, never a crash.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
    struct Token {};

public:
    static std::shared_ptr<Texture> Create(std::string name, int width, int height);
    static std::shared_ptr<Texture> FromPixels(std::string name, int width, int height,
                                               std::vector<std::uint8_t> rgba);
    // Stands for a picture that did not decode (its reader has said why).
    static std::shared_ptr<Texture> Invalid(std::string name);

    Texture(Token, std::string name, int width, int height, std::vector<std::uint8_t> rgba, bool valid);

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Valid() const { return valid_; }
    const std::vector<std::uint8_t>& Pixels() const { return rgba_; }

private:
    std::string name_;
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> rgba_;
    bool valid_ = false;
};

}  // namespace engine
